/*
 * Checks the objects that hold a postal name, a postal address and a mailing label. TQORPostalName
 * splits its text as soon as it is set, while TQORPostalAddress only stores lines and leaves the
 * splitting to its caller. Both take their parsers from TNameAdrsParsers, which relies on the
 * shared word-list cache. TVNSMailingAddress needs no parser: it picks its lines from a result set
 * by category.
 */
#include <gtest/gtest.h>

#include "data/procedures/procedure_results.h"
#include "ground/values/qor_typinfo.h"
#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/mailing_address.h"
#include "taxrules/rules/names/name_adrs_parsers.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/names/postal_address.h"
#include "taxrules/rules/names/postal_name.h"

namespace {

// Gives each test a fresh shared cache before any postal object is made. TearDown runs after the
// test body's locals are gone, so the cache outlives the parsers that use it.
class PostalObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeINIFilename(ParserFixtureFile()); }
  void TearDown() override { FreeParserINICache(); }
};

TEST_F(PostalObjectsTest, APostalNameSplitsWhenSetWithTheParserSettings) {
  TQORPostalName name;
  EXPECT_EQ(LinesOf(name.GetComponents()), std::vector<std::string>{});
  // Must come before SetName, which splits at once with the settings then in force.
  name.GetFullNameParser().SetAssumeLastNameFirst(true);
  name.SetName("SMITH JOHN Q");
  EXPECT_TRUE(name.ComponentsChanged);
  EXPECT_EQ(name.GetComponents().Values("LASTNAME"), "SMITH");
  EXPECT_EQ(name.GetComponents().Values("FIRSTNAME"), "JOHN");
  // An empty name is still split and gives five empty lines, unlike a name never set, whose
  // component list is empty.
  name.SetName("");
  EXPECT_EQ(LinesOf(name.GetComponents()),
            (std::vector<std::string>{"TITLE=", "FIRSTNAME=", "MIDDLENAME=", "LASTNAME=", "SUFFIX="}));
}

TEST_F(PostalObjectsTest, ABorrowedParserSetOutlivesThePostalName) {
  TNameAdrsParsers parsers;
  parsers.FullNameParser().CaseMode = pcmProper;
  {
    // The name uses the caller's parsers, as the proper-cased "Smith" shows, but does not own
    // them. They must still work, with the same case mode, after this block ends.
    TQORPostalName name(parsers);
    name.SetName("JOHN SMITH");
    EXPECT_EQ(name.GetComponents().Values("LASTNAME"), "Smith");
  }
  TStringList lines;
  parsers.FullNameParser().SplitFullName("MARY JONES", lines);
  EXPECT_EQ(lines.Values("FIRSTNAME"), "Mary");
}

TEST_F(PostalObjectsTest, APostalAddressFlagsWhatChanged) {
  TQORPostalAddress address;
  address.SetAddress(ListOf({"PO BOX 55", "LANSING MI 48906"}));
  EXPECT_TRUE(address.AddressChanged);
  // Setting the lines neither splits them nor touches the components flag. The caller runs the
  // parser and hands the parts back through SetComponents, which raises that flag.
  EXPECT_FALSE(address.ComponentsChanged);
  TStringList parts;
  address.Parsers().AddressParser().SplitStrings(address.GetAddress(), parts);
  address.SetComponents(parts);
  EXPECT_TRUE(address.ComponentsChanged);
  EXPECT_EQ(address.GetComponents().Values("POBOX"), "55");
}

void AddNameRows(TQvNameGetparcelnamesResultSet& rows) {
  TQvNameGetparcelnamesResult* owner = rows.Add();
  owner->CATEGORYCODE = "OWNER ";
  owner->LABELLINE1 = "JOHN SMITH";
  owner->LABELLINE4 = " 123 MAIN ST ";
  TQvNameGetparcelnamesResult* other = rows.Add();
  other->CATEGORYCODE = "OWNER";
  other->LABELLINE1 = "SECOND ROW";
}

TEST(MailingAddress, TakesTheLinesOfTheFirstRowOfTheCategory) {
  TQvNameGetparcelnamesResultSet rows;
  AddNameRows(rows);
  const TVNSMailingAddress owner(rows, " OWNER");
  EXPECT_EQ(owner.GetLine1(), "JOHN SMITH");
  EXPECT_EQ(owner.GetLine4(), " 123 MAIN ST ");
  EXPECT_EQ(owner.FullLabel(), "JOHN SMITH\r\n123 MAIN ST");
  // The label can also be read by property name, and must give the same text that way.
  EXPECT_EQ(GetPropValue(owner, "FullLabel").AsString(), owner.FullLabel());

  // A category without a row is no error: the six lines and the label are just empty.
  const TVNSMailingAddress missing(rows, "ADDR");
  for (int line = 1; line <= 6; ++line) EXPECT_EQ(missing.GetLine(line), "");
  EXPECT_EQ(missing.FullLabel(), "");
}

TEST(MailingAddress, EachOfTheSixLinesHasItsGetter) {
  TQvNameGetparcelnamesResultSet rows;
  TQvNameGetparcelnamesResult* row = rows.Add();
  // Each line gets a different text, so a getter that returns its neighbour's line would show.
  row->CATEGORYCODE = "ADDR";
  row->LABELLINE1 = "L1";
  row->LABELLINE2 = "L2";
  row->LABELLINE3 = "L3";
  row->LABELLINE4 = "L4";
  row->LABELLINE5 = "L5";
  row->LABELLINE6 = "L6";
  const TVNSMailingAddress address(rows, "ADDR");
  EXPECT_EQ((std::vector<std::string>{address.GetLine1(), address.GetLine2(), address.GetLine3(), address.GetLine4(),
                                      address.GetLine5(), address.GetLine6()}),
            (std::vector<std::string>{"L1", "L2", "L3", "L4", "L5", "L6"}));
}

}  // namespace
