/*
 * Sets the stored columns of reference rows in memory and checks the values derived from them:
 * flags, joined code and description texts, padded address ranges and money text. No database is
 * involved. The first tests call the getters and setters directly. The last one reaches the same
 * rows through their property tables, where Published turns a row into one text per property, so
 * the order, spelling and read-only state of the published properties are checked as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/values/qor_typinfo.h"
#include "taxrules/rules/reference/classe.h"
#include "taxrules/rules/reference/exemption_rows.h"
#include "taxrules/rules/reference/street_index.h"

namespace {

// Each derived flag has its own reading of the text. The tax roll code must match exactly, so
// "ift" gives neither flag, while "LBK" requires a certificate without being IFT. Retired takes
// "y" and "YES" alike, but leased land takes "Y" and refuses "y". Empty columns read as false
// throughout.
TEST(ClasseTest, FlagsReadExactlyOrAsYesNo) {
  struct Case {
    const char* taxRollCode;
    const char* retired;
    const char* leasedLand;
    bool ift;
    bool certificate;
    bool isRetired;
    bool bll;
  };
  const Case cases[] = {
      {"IFT", "N", "N", true, true, false, false},
      {"LBK", "y", "y", false, true, true, false},
      {"ift", "YES", "Y", false, false, true, true},
      {"", "", "", false, false, false, false},
  };
  for (const Case& c : cases) {
    TClasse row;
    row.SetTaxrollcode(c.taxRollCode);
    row.SetRetiredyn(c.retired);
    row.SetBuildingsonleasedlandyn(c.leasedLand);
    EXPECT_EQ(row.GetIsIFTCFT(), c.ift) << c.taxRollCode;
    EXPECT_EQ(row.GetCertificateReq(), c.certificate) << c.taxRollCode;
    EXPECT_EQ(row.GetIsRetired(), c.isRetired) << c.retired;
    EXPECT_EQ(row.GetIsBLLorLHIClass(), c.bll) << c.leasedLand;
  }
}

// The description is cut to 25 characters and the space it ends on is kept. "201 - " adds 6, which
// makes 31; the form without the dash comes to 29.
TEST(ClasseTest, ClassAndDescriptionAreCutToTheirWidths) {
  TClasse row;
  row.SetPropertyclass("201");
  row.SetClassdesc("Commercial improved with a long description");
  EXPECT_EQ(row.GetPropertyClassandDesc(), "201 - Commercial improved with ");
  EXPECT_EQ(row.GetPropertyClassandDesc().size(), 31u);
  EXPECT_EQ(row.GetPropertyClassandDescNoDash(), "201 Commercial improved with ");
}

TEST(StreetIndexTest, SidesAndRanges) {
  TStreetIndex row;
  // An empty side is shown as "Both", yet GetIsBoth stays false, so the text and the flag must not
  // be taken for each other.
  row.SetOddevenboth("");
  EXPECT_EQ(row.GetOddEvenBothStr(), "Both");
  EXPECT_FALSE(row.GetIsBoth());
  row.SetOddevenboth("E");
  EXPECT_EQ(row.GetOddEvenBothStr(), "Even");
  EXPECT_TRUE(row.GetIsEven());
  row.SetLoweraddressrange("12");
  row.SetUpperaddressrange("12345678");
  // Pads on the left to 8 characters: "12" gets six spaces, and the 8 digits of the upper range
  // stay as they are.
  EXPECT_EQ(row.GetLowerAddressRangePad(), "      12");
  EXPECT_EQ(row.GetUpperAddressRangePad(), "12345678");
  row.SetLoweraddressrange(" 12 ");
  EXPECT_EQ(row.GetLowerAddressRangeStr(), "12");
  row.SetUpperaddressrange(" 98 ");
  EXPECT_EQ(row.GetUpperAddressRangeStr(), "98");
  // The row still holds "E" from above.
  EXPECT_FALSE(row.GetIsOdd());
  row.SetOddevenboth("O");
  EXPECT_TRUE(row.GetIsOdd());
  EXPECT_FALSE(row.GetIsEven());
  row.SetOddevenboth("o");
  EXPECT_FALSE(row.GetIsOdd()) << "exactly O";
}

// The bool getter accepts a lower case "y", but the Yes/No text needs an exact "Y", hence true and
// "No" for the same column. The allowance flag has no storage of its own: setting it writes the
// opposite into Fullassessedyn, "N" for true.
TEST(ExemptionRowsTest, FullAssessedFlagAndItsInverse) {
  TTblExemptionCode code;
  code.SetFullassessedyn("y");
  EXPECT_TRUE(code.GetFullAssessedBool());
  EXPECT_FALSE(code.GetAllowanceOnlyBool());
  EXPECT_EQ(code.GetFullAssessedYesNo(), "No");
  code.SetAllowanceOnlyBool(true);
  EXPECT_EQ(code.GetFullassessedyn(), "N");
  EXPECT_EQ(code.GetFullAssessedYesNo(), "No");
  code.SetAllowanceOnlyBool(false);
  EXPECT_EQ(code.GetFullAssessedYesNo(), "Yes");

  code.SetExemptioncode("PRE");
  code.SetExemptiondescription("Principal residence");
  EXPECT_EQ(code.GetExemptionCodeAndDesc(), "PRE - Principal residence");
  code.SetExemptioncode("QUALA");
  // One character too long on purpose: "QUALA - " takes 8 and the first 40 of these 41 characters
  // fit, so the final "m" is lost.
  code.SetExemptiondescription("Qualified agricultural property of a farm");
  EXPECT_EQ(code.GetExemptionCodeAndDesc(), "QUALA - Qualified agricultural property of a far")
      << "the widest code and description the columns hold fit the 48 characters";

  TTblExemptionAllowance allowance;
  allowance.SetTaxyear(2024);
  allowance.SetExemptionallowance(1250);
  EXPECT_EQ(allowance.GetTaxYearStr(), "2024");
  EXPECT_EQ(allowance.GetExemptionAllowanceStr(), "$1,250.00");
}

// Each published property in order, with "=" and its text, "(ro)" when read-only.
std::vector<std::string> Published(const TPersistent& row) {
  std::vector<std::string> lines;
  for (const TPropInfo* property : row.PropTable().Properties())
    lines.push_back(std::string(property->Name) + "=" + GetPropAsString(&row, property, false) +
                    (property->IsReadOnly() ? " (ro)" : ""));
  return lines;
}

TEST(ReferenceRowsTest, DerivedPropertiesArePublishedInListOrder) {
  TStreetIndex street;
  street.SetStreetname("MAIN");
  street.SetOddevenboth("O");
  street.SetLoweraddressrange(" 12");
  street.SetUpperaddressrange("98 ");
  const std::vector<std::string> streetProperties = Published(street);
  // An assertion that stops the test, because the index 4 and the offset 13 below would run past a
  // shorter list.
  ASSERT_EQ(streetProperties.size(), 22u);
  EXPECT_EQ(streetProperties[4], "Streetname=MAIN");
  // From index 13 on come the last stored column and the eight derived properties. The padded
  // forms do not trim first: "98 " keeps its trailing space inside the 8 characters, and the
  // second space before "(ro)" belongs to the marker.
  EXPECT_EQ(std::vector<std::string>(streetProperties.begin() + 13, streetProperties.end()),
            (std::vector<std::string>{"Villagecode=", "IsOdd=True (ro)", "IsEven=False (ro)", "IsBoth=False (ro)",
                                      "OddEvenBothStr=Odd (ro)", "LoweraddressrangeStr=12 (ro)",
                                      "UpperaddressrangeStr=98 (ro)", "LoweraddressrangePad=      12 (ro)",
                                      "UpperaddressrangePad=     98  (ro)"}));

  TTblExemptionCode code;
  code.SetExemptioncode("PRE");
  code.SetFullassessedyn("Y");
  code.SetExemptiondescription("Principal residence");
  EXPECT_EQ(Published(code), (std::vector<std::string>{
                                 "Exemptioncode=PRE", "Fullassessedyn=Y", "FullAssessedBool=True",
                                 "AllowanceOnlyBool=False", "Exemptiondescription=Principal residence",
                                 "FullAssessedYesNo=Yes (ro)", "ExemptionCodeAndDesc=PRE - Principal residence (ro)"}));
  // Both flags can be written by name and land in the same column, so each write undoes the other.
  // The Yes/No text has no way back and raises.
  SetPropValue(code, "AllowanceOnlyBool", Variant(true));
  EXPECT_EQ(code.GetFullassessedyn(), "N") << "the allowance flag writes the stored flag";
  SetPropValue(code, "FullAssessedBool", Variant(true));
  EXPECT_EQ(code.GetFullassessedyn(), "Y");
  EXPECT_THROW(SetPropValue(code, "FullAssessedYesNo", Variant(std::string("No"))), EPropertyError);

  TTblExemptionAllowance allowance;
  allowance.SetTaxyear(2024);
  allowance.SetExemptionallowance(1250);
  // The stored allowance is published as the bare number 1250; the currency sign, separator and
  // cents appear just in the derived text.
  EXPECT_EQ(Published(allowance),
            (std::vector<std::string>{"Taxyear=2024", "Exemptionallowance=1250", "TaxYearStr=2024 (ro)",
                                      "ExemptionAllowanceStr=$1,250.00 (ro)"}));
}

}  // namespace
