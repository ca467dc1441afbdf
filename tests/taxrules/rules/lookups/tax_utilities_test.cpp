/*
 * Checks the text helpers for parcel and receipt numbers, first as plain functions and then
 * against a database. The database tests commit their option and class rows before the calls that
 * depend on them, and run the SubStr255 function that the generated conditions use on the server
 * itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/lookups/tax_utilities.h"

namespace {

TEST(TaxUtilities, SubParcelConditions) {
  struct Case {
    const char* value;
    const char* op;
    const char* prefix;
    const char* condition;
  };
  // Blanks, hyphens and dots are cut from both ends, and the two numbers are the first and last
  // position of what remains. In "-12-3.-" the core 12-3 fills positions 2 to 5. A quote is
  // doubled for SQL, and a value with no core gives no condition at all.
  const Case cases[] = {
      {"  12-3", ">=", "", " SubStr255(ParcelNbr, 3,6) >='12-3'"},
      {"-12-3.-", "=", "p.", " SubStr255(p.ParcelNbr, 2,5) ='12-3'"},
      {"7", "<=", "", " SubStr255(ParcelNbr, 1,1) <='7'"},
      {"O'Hara", "=", "", " SubStr255(ParcelNbr, 1,6) ='O''Hara'"},
      {" - . ", "=", "", ""},
      {"", "=", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetSubParcelSQL(c.value, c.op, c.prefix), c.condition) << c.value;
}

TEST(TaxUtilities, PartialParcelNumbersAndStars) {
  struct Case {
    const char* value;
    const char* blank;
    const char* partial;
  };
  const Case cases[] = {
      {"12-3  -   ", "  -   -   ", "12-3"},
      {"12-345-678", "  -   -   ", "12-345-678"},
      {"  -   -   ", "  -   -   ", ""},
      {" 12 34 ", "", "12"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPartialParcelNbr(c.value, c.blank), c.partial) << c.value;
  EXPECT_EQ(ReplacewithStar("Apt 4 B"), "*** * *");
  EXPECT_EQ(SourceAppIs(), "QV");
  EXPECT_FALSE(ClassIsWGTransfer("201"));
}

using TaxUtilitiesDatabaseTest = TaxRulesDatabaseTest;

TEST_F(TaxUtilitiesDatabaseTest, ReceiptNumbersArePackedWithTheirPrefix) {
  struct Case {
    const char* typed;
    const char* packed;
  };
  // A plain number is brought to seven digits behind the prefix: 1234 gains three zeros, while
  // 12345678 loses its leading 1. A typed letter replaces the prefix and keeps its case. Numbers
  // with a hyphen or dot get the prefix without padding, and other forms come back unchanged.
  const Case cases[] = {{"1234", "E0001234"}, {"a55", "a0000055"}, {"12345678", "E2345678"},
                        {"12-34", "E12-34"},  {"12.5", "E12.5"},   {"12x", "12x"},
                        {"E", "E"},           {"  ", "  "},        {"12,5", "12,5"}};
  for (const Case& c : cases) EXPECT_EQ(PackReceiptNbr(c.typed), c.packed) << c.typed;

  // The calls above ran with the prefix E, so this also shows that a stored option takes effect
  // after earlier calls.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.RECEIPT.PREFIX_PAYMENT', 'R') "
      "matching (OPTIONNAME)");
  EXPECT_EQ(PackReceiptNbr("77"), "R0000077");
}

TEST_F(TaxUtilitiesDatabaseTest, SubParcelConditionRunsOnTheServer) {
  EXPECT_EQ(Lookup("select SubStr255('  12-3-100', 3, 6) from RDB$DATABASE"), "12-3");
  // An end before the start gives an empty string. The brackets tell it from null, which would
  // make the whole concatenation null.
  EXPECT_EQ(Lookup("select '[' || SubStr255('abc', 3, 2) || ']' from RDB$DATABASE"), "[]");
  EXPECT_FALSE(IsValidParcelNbr("99-999-999"));
}

TEST_F(TaxUtilitiesDatabaseTest, IftCftClassesAreKnownFromTheCachedClasses) {
  // The rows go in before the first class lookup, because the lookup works from cached classes.
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('251', 'Industrial IFT', 'IFT')");
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, TAXROLLCODE) values ('201', 'Commercial', 'COM')");
  EXPECT_TRUE(ClassIsIFTCFT("251"));
  EXPECT_FALSE(ClassIsIFTCFT("201"));
  EXPECT_FALSE(ClassIsIFTCFT("999"));
}

}  // namespace
