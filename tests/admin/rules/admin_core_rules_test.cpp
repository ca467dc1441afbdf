/*
 * Checks the option pages' rules without any form or database, in tables of input and expected
 * result. A refusal function returns the message to show, or an empty string when the value is
 * accepted, while the completing functions return the text to be stored. The tables concentrate on
 * limits, blanks and text that has already been completed.
 */
#include <gtest/gtest.h>

#include "admin/rules/collection_option_rules.h"
#include "admin/rules/edit_mask_format_rules.h"
#include "admin/rules/folder_option_rules.h"
#include "admin/rules/general_prefs_rules.h"
#include "admin/rules/list_text.h"

namespace {

TEST(AdminCoreRulesTest, ListTextSortsWithoutCaseAndKeepsEachItemOnce) {
  const struct {
    const char* items;
    const char* text;
  } cases[] = {
      {"", ""},
      {"Take payments", "Take payments"},
      {"void receipts,Take payments, edit bills", "edit bills, Take payments, void receipts"},
      {"B,b, a,A", "a, B"},
      {",,  x,", "x"},
  };
  // Empty pieces between commas are dropped, so ",,  x," gives just "x" and an empty list stays
  // empty.
  for (const auto& c : cases) EXPECT_EQ(ListText(c.items), c.text) << c.items;
}

TEST(AdminCoreRulesTest, TheGeneralPageStoresTheUnitCodeAndAMethodOrMinusOne) {
  EXPECT_EQ(TaxUnitCodeOfLine("010   Alpha Township"), "010");
  EXPECT_EQ(TaxUnitCodeOfLine(""), "");
  EXPECT_EQ(TaxUnitCodeOfLine("020"), "020");
  EXPECT_EQ(PaymentMethodToStore("12"), 12);
  EXPECT_EQ(PaymentMethodToStore(""), -1);
  EXPECT_EQ(PaymentMethodToStore("12a"), -1);
}

TEST(AdminCoreRulesTest, CollectionLimitsAndTheReceiptCount) {
  const struct {
    Currency value;
    const char* refusal;
  } amounts[] = {
      {Currency(), ""},
      {Currency::FromParts(999, 9900), ""},
      {Currency::FromParts(999, 9901), "The maximum change returned may not be greater than 999.99."},
      {Currency::FromUnits(1000), "The maximum change returned may not be greater than 999.99."},
      {-Currency::FromParts(0, 100), "The maximum change returned may not be less than zero."},
  };
  // The second part counts ten-thousandths: 999 and 9900 make 999.99, the highest amount allowed,
  // while 9901 makes 999.9901 and is refused. Zero and 100 make one cent, negated for the lower
  // limit.
  for (const auto& c : amounts)
    EXPECT_EQ(AmountRefusal(c.value, MaxChangeReturnedTexts), c.refusal) << c.value.ToString();

  const struct {
    const char* text;
    // The value already stored, which matters when the text is not a number.
    int stored;
    const char* refusal;
    // What IntegerTextOr gives with 1 as its fallback; it applies no lower limit, so "-1" stays
    // -1.
    int stores;
  } counts[] = {
      {"2", 1, "", 2},
      {" 3 ", 1, "", 3},
      {"", 1, "", 1},
      {"ab", 1, "The number of receipts to print must be a numeric value.", 1},
      {"-1", 1, "The number of receipts to print may not be less than zero.", -1},
      {"ab", -2, "The number of receipts to print may not be less than zero.", 1},
      {"1x", 1, "The number of receipts to print must be a numeric value.", 1},
  };
  for (const auto& c : counts) {
    // Unreadable text is judged by the stored value first: "ab" with -2 gets the less-than-zero
    // message, "ab" with 1 the numeric one.
    EXPECT_EQ(ReceiptCountRefusal(c.text, c.stored), c.refusal) << c.text;
    EXPECT_EQ(IntegerTextOr(c.text, 1), c.stores) << c.text;
  }
}

TEST(AdminCoreRulesTest, MaskFormatsAreCompletedOnceAndCheckedForBlanks) {
  const struct {
    const char* format;
    const char* completed;
    const char* mask;
    char blank;
    const char* refusal;
  } cases[] = {
      {">AAA-AAA", ">AAA-AAA;1; ", ">AAA-AAA", '_', ""},
      {">AAA-AAA;1;", ">AAA-AAA;1; ", ">AAA-AAA", '_', ""},
      {">AAA-AAA;1; ", ">AAA-AAA;1; ", ">AAA-AAA", ' ', ""},
      {">AAA-AAA;1;*", ">AAA-AAA;1;*", ">AAA-AAA", '*', ""},
      {"", ";1; ", "", '_', ""},
      {"999;0;_", "999;0;_;1; ", "999", '_', ""},
      {"AAA 999", "AAA 999;1; ", "AAA 999", '_', "Parcel number format cannot contain spaces."},
      {"AAA;1; ", "AAA;1; ", "AAA", ' ', ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // A format already holding ";1;" gets at most the missing blank at its end. "999;0;_" has
    // another middle field, so the whole suffix is added after it.
    EXPECT_EQ(CompleteMaskFormat(c.format), c.completed);
    EXPECT_EQ(SplitMaskFormat(c.format).Mask, c.mask);
    // The split works on the format as entered: without a third field the blank character is an
    // underscore, while ";1; " makes it a space.
    EXPECT_EQ(SplitMaskFormat(c.format).Blank, c.blank);
    // Only spaces within the mask are refused, so "AAA 999" fails but the space closing "AAA;1; "
    // does not.
    EXPECT_EQ(ParcelFormatRefusal(c.format), c.refusal);
  }
  // Outer spaces go first, then the old blank character gives way to the new one.
  EXPECT_EQ(MaskFormatWithBlank(" >AAA-99;1;_ ", '*'), ">AAA-99;1;*");
  EXPECT_EQ(MaskFormatWithBlank(">AAA-99 ", ' '), ">AAA-99;1; ");

  // An empty county number is accepted, as is one with a leading space.
  for (const char* passes : {"0", "99", "", " 7"}) EXPECT_EQ(CountyNumberRefusal(passes), "") << passes;
  for (const char* refused : {"-1", "100", "x"})
    EXPECT_EQ(CountyNumberRefusal(refused), "County Number must be between 0 and 99.") << refused;
}

TEST(AdminCoreRulesTest, AccountFormatsGetTheirSuffixOnce) {
  const struct {
    const char* format;
    const char* completed;
  } cases[] = {{"999-999", "999-999;1; "},
               {"999-999;1; ", "999-999;1; "},
               {"", ";1; "},
               {"999;1;", "999;1;"},
               {"9;0;_", "9;0;_;1; "}};
  // Unlike a parcel mask, an account format ending in ";1;" is left as it is, with no space added.
  for (const auto& c : cases) EXPECT_EQ(CompleteAccountFormat(c.format), c.completed) << c.format;
}

}  // namespace
