/*
 * Checks how parcel numbers are laid into edit masks. FormatMaskText is tried first on its own,
 * with no database. The fixture tests then set a format and a literal prefix on the option object
 * and check the full, partial and blank masks built from them. Finally a fake edit control stands
 * in for the screen field to check the change and click handlers.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/sysoptions/mask_text.h"

namespace {

TEST(FormatMaskTextTest, PlacesValueCharactersIntoTheMask) {
  struct Case {
    const char* mask;
    const char* value;
    const char* expected;
  };
  // After the mask come a digit and the fill character. With 1 the value already carries its
  // literals, so "ab1-2" gives "AB1-2__"; with 0 they are inserted, so "ab1234" gives "AB1-234". A
  // backslash makes the next character a literal, and characters beyond the mask are dropped.
  const Case cases[] = {
      {">AAA-AAA;1; ", "", "   -   "},       {">AAA-AAA;1;_", "ab1-2", "AB1-2__"},
      {">AAA-AAA;0; ", "ab1234", "AB1-234"}, {"\\C\\O>AA-AA;0; ", "1234", "CO12-34"},
      {"<LL>LL;0;*", "ABcd", "abCD"},        {"000", "12345", "123"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMaskText(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

class ParcelMaskTest : public TaxRulesDatabaseTest {
 protected:
  TCustomSysOption Option;
};

TEST_F(ParcelMaskTest, DefaultMaskAndLiteral) {
  EXPECT_EQ(Option.GetFullParcelNbrFormat(), ">AAA-AAA-AAA-AAA-AA;1; ");
  EXPECT_EQ(Option.GetPartialParcelNbrFormat(), ">aaa-aaa-aaa-aaa-aa;1; ");
  EXPECT_EQ(Option.GetBlankParcelNbr(), "   -   -   -   -  ");

  Option.SetParcelFormatLiteral("CO");
  EXPECT_EQ(Option.GetFullParcelNbrFormat().substr(0, 4), "\\C\\O");
  EXPECT_EQ(Option.GetPartialParcelNbrFormat().substr(0, 4), "\\C\\O");
  EXPECT_EQ(Option.GetBlankParcelNbr(), "CO   -   -   -   -  ");

  // The full mask turns 9 and # into 0, so "999-#0L" becomes "000-00L". The partial mask goes the
  // other way, 0 to # and L to l, giving "999-##l".
  Option.SetParcelNbrFormat(">999-#0L;1; ");
  EXPECT_EQ(Option.GetFullParcelNbrFormat(), "\\C\\O>000-00L;1; ");
  EXPECT_EQ(Option.GetPartialParcelNbrFormat(), "\\C\\O>999-##l;1; ");
}

TEST_F(ParcelMaskTest, MaskParcelNbrCondFormatsTypedNumbers) {
  Option.SetParcelNbrFormat(">AA-AAA;1; ");
  std::string result;
  // A static call with no mask of its own, so it must find the format set through Option. Typed
  // punctuation and spaces are dropped before the mask is applied.
  TCustomSysOption::MaskParcelNbrCond("ab.1 23", "", "", 0, "", result);
  EXPECT_EQ(result, "AB-123");
  // With nothing left after that, the result is empty and not a blank mask.
  TCustomSysOption::MaskParcelNbrCond(" - ", "", "", 0, "", result);
  EXPECT_EQ(result, "");
  // The trimmed prefix "01" fills the first two places and "123" the rest.
  TCustomSysOption::MaskParcelNbrCond("123", ">AA-AAA;0; ", "", 6, " 01 ", result);
  EXPECT_EQ(result, "01-123");
}

class FakeParcelEdit : public IParcelNbrEdit {
 public:
  bool Modified() const override { return modified; }
  void SetModified(bool value) override { modified = value; }
  std::string Text() const override { return text; }
  void SetText(const std::string& value) override { text = value; }
  bool modified = true;
  std::string text;
};

TEST_F(ParcelMaskTest, ChangeOfABlankEditEmptiesItAfterTheChainedHandler) {
  TSysOption option;
  int chained = 0;
  option.ChainedOnChange = [&chained](void*) { ++chained; };
  FakeParcelEdit edit;
  edit.text = "   -   -   -   -  ";
  option.ParcelNbrChange(&edit, &edit);
  EXPECT_EQ(chained, 1);
  EXPECT_EQ(edit.text, "");
  EXPECT_FALSE(edit.modified);

  // One typed group is enough for the click to leave both the text and the modified flag alone.
  edit.text = "12 -   -   -   -  ";
  edit.modified = true;
  option.ParcelNbrClick(&edit, &edit);
  EXPECT_EQ(edit.text, "12 -   -   -   -  ");
  EXPECT_TRUE(edit.modified);
}

}  // namespace
