/*
 * Follows a property selection from screen state to SQL and readable text. AddQVSelectByLines
 * turns a TQVSelectByState into name=value lines, and the other functions under test take such
 * lines, or single values, and render conditions for receipts and parcels or an English
 * description. Whole strings are compared, so blanks, parentheses and the order of the parts count
 * as much as the values do.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/criteria_lists.h"
#include "reports/rules/criteria/select_by_criteria.h"

namespace {

// Starts from an empty list, so whatever an expectation finds was written for this state alone.
TStringList Lines(const TQVSelectByState& state) {
  TStringList lines;
  AddQVSelectByLines(state, lines);
  return lines;
}

// Keeps the texts in the order given, which lets a case hold a malformed value without building a
// state that yields it.
TStringList Given(const std::vector<std::string>& texts) {
  TStringList lines;
  for (const std::string& text : texts) lines.Add(text);
  return lines;
}

// The name of a line tells the form of its value. One type goes out quoted under
// Filter_PropTypeList2 and bare under PROPERTYTYPE; two types go out under Filter_PropTypeList and
// PROPERTYTYPE disappears.
TEST(SelectByCriteria, OneTypeOrSchoolIsWrittenBareSeveralAsAQuotedList) {
  TQVSelectByState one;
  one.PropertyTypes = {"R"};
  one.Schools = {"33010"};
  const TStringList single = Lines(one);
  EXPECT_EQ(single.Values("Filter_PropTypeList2"), "'R'");
  EXPECT_EQ(single.Values("PROPERTYTYPE"), "R");
  // An index of -1 shows that the line is absent, not merely present with an empty value.
  EXPECT_EQ(single.IndexOfName("Filter_PropTypeList"), -1);
  EXPECT_EQ(single.Values("Filter_School"), "33010");
  // AllClasses is left at its default here and comes out as Y; the second state clears it when it
  // names a class.
  EXPECT_EQ(single.Values("RBALLCLASSES"), "Y");

  TQVSelectByState two;
  two.PropertyTypes = {"P", "R"};
  two.Schools = {"33010", "33020"};
  two.ExemptionIDs = {"3", "7"};
  two.ExemptionCaptions = {"PRE - Principal residence", "QAG - Qualified agricultural"};
  two.ExemptionPercent = TExemptionPercent::Partial;
  two.Classes = {"201"};
  two.AllClasses = false;
  const TStringList several = Lines(two);
  EXPECT_EQ(several.Values("Filter_PropTypeList"), "'P','R'");
  EXPECT_EQ(several.IndexOfName("PROPERTYTYPE"), -1);
  EXPECT_EQ(several.Values("Filter_SchoolList"), "'33010','33020'");
  // Exemption IDs are joined without quotes, unlike the school codes above, because the conditions
  // compare them as numbers: 3,7 ends up as "in (3,7)".
  EXPECT_EQ(several.Values("Filter_TaxExemptionID_List"), "3,7");
  EXPECT_EQ(several.Values("Filter_HomesteadStatus"), "P");
  // The same class is written bare and quoted. The SQL and text cases below work from the quoted
  // Filter_ClassesList2.
  EXPECT_EQ(several.Values("Filter_ClassesList"), "201");
  EXPECT_EQ(several.Values("Filter_ClassesList2"), "'201'");

  // Nothing else in the state changes, so the loss of the quotes, from 'P','R' to P,R, comes from
  // this flag.
  two.ParcelReportMode = true;
  EXPECT_EQ(Lines(two).Values("Filter_PropTypeList"), "P,R") << "parcel reports take the list bare";
}

TEST(SelectByCriteria, TheReceiptConditionsRenderEveryItemAgain) {
  struct Case {
    std::vector<std::string> lines;
    const char* receipt;
    const char* denial;
  } cases[] = {
      {{}, "", ""},
      {{"Filter_PropTypeList2='R'", "Filter_School=33010"},
       " PropertyClass in (Select clsq.PropertyClass from Classes clsq  where  clsq.PropertyType in ('R')) "
       " and SchoolDistrict = '33010'",
       " PropertyClass in (Select clsq.PropertyClass from Classes clsq where  clsq.PropertyType in ('R')) "
       " and SchoolDistrict = '33010'"},
      {{"Filter_TaxExemptionID_List=3,7", "Filter_HomesteadStatus=P", "Filter_SchoolList='33010','33020'"},
       " TaxExemptionId_Current in (3,7) and  HomesteadPercent_Current > 0 and HomesteadPercent_Current < 100"
       " and SchoolDistrict in ('33010','33020')",
       " TaxExemptionId in (3,7) and  HomesteadPercent > 0 and HomesteadPercent < 100"
       " and SchoolDistrict in ('33010','33020')"},
      // An item holding quotes stays one literal of the class column, cut to its three characters.
      {{"Filter_ClassesList2='201'' or ''1''=''1'", "Filter_HomesteadStatus=I"},
       " PropertyClass in ('201') and  HomesteadPercent_Current = 100",
       " PropertyClass in ('201') and  HomesteadPercent = 100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SelectByReceiptSQL(Given(c.lines)), c.receipt);
    EXPECT_EQ(SelectByDTReceiptSQL(Given(c.lines)), c.denial);
  }
  // The IDs enter the SQL as bare numbers, with no quotes to hold other text together, so a list
  // with anything else in it must raise an error instead of being rendered. The failure line is
  // reached only when nothing is thrown.
  try {
    SelectByReceiptSQL(Given({"Filter_TaxExemptionID_List=3,7) or (1=1"}));
    ADD_FAILURE() << "an exemption ID that is no number";
  } catch (const EReportCriteriaError& error) {
    // Finding the text at position 0 is a prefix test: the message must begin with the name of the
    // refused line, and its remainder is left open.
    EXPECT_EQ(std::string(error.what()).rfind("Filter_TaxExemptionID_List: ", 0), 0u) << error.what();
  }
}

TEST(SelectByCriteria, TheExemptionPercentPartJoinsTheExemptionsInOnePairOfParentheses) {
  EXPECT_EQ(SelectByPreQAgSQL(TExemptionPercent::Full, "pv.HomesteadPercent", "pv.TaxExemptionID", "3,7"),
            "( (pv.HomesteadPercent = 100)  and (pv.TaxExemptionID in (3,7)))");
  // All adds no percent condition although a percent column is passed, so only the exemption part
  // remains.
  EXPECT_EQ(SelectByPreQAgSQL(TExemptionPercent::All, "pv.HomesteadPercent", "pv.TaxExemptionID", "3,7"),
            "(pv.TaxExemptionID in (3,7))");
  // Without an exemption column the IDs are dropped even though 3,7 is given, and the percent part
  // stands alone between blanks.
  EXPECT_EQ(SelectByPreQAgSQL(TExemptionPercent::No, "pv.HomesteadPercent", "", "3,7"), " (pv.HomesteadPercent = 0) ");
  EXPECT_EQ(SelectByPreQAgSQL(TExemptionPercent::All, "", "", ""), "");
}

// A condition starts with " and " so that it can be appended to an existing where clause, and no
// selection yields an empty text, which leaves that clause as it was.
TEST(SelectByCriteria, TheParcelConditionsPlaceTheValuesTheExemptionsAndTheDistricts) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    // Filled by position: the relation being queried, a switch that is true in the case reading
    // view_taxbillcodes_union, then the year and the Y/N text handed to
    // jx_parcelvalues_asofyearmbor.
    TSelectBySqlTarget target;
    const char* sql;
  };
  // With "all", the matching district rows are counted and compared with the number of codes
  // chosen: 01/02/03 splits into three codes, hence "= 3". With "any", a single match is enough,
  // so a plain membership test serves.
  const Case cases[] = {
      {"no selection", {}, {"qv_parcels"}, ""},
      {"one type, no value year", {"Filter_PropTypeList2='R'"}, {"qv_parcels"}, " and PropertyType in ('R')"},
      {"a roll type alone over the values of a year",
       {"Filter_RollTypes=RP"},
       {"qv_parcels", false, "2024", "Y"},
       " and ParcelNbr in (select pv.ParcelNbr from jx_parcelvalues_asofyearmbor(qv_parcels.parcelnbr, 2024,'Y') pv "
       "where PropertyClass in (Select PropertyClass from View_Classes WHERE TaxRollCode in ('RP')))"},
      {"a roll type alone without a year reads as one condition",
       {"Filter_RollTypes=RP"},
       {"qv_parcels"},
       " and PropertyClass in (Select PropertyClass from View_Classes WHERE TaxRollCode in ('RP'))"},
      {"exemptions and full PRE on the tax-bill list",
       {"Filter_TaxExemptionID_List=3,7", "Filter_HomesteadStatus=I"},
       {"QV_TAXBILL_PARCEL_OWNERS"},
       " and TaxExemptionId_Current in (3,7) and HomesteadPercent_Current = 100"},
      {"three districts with all",
       {"Filter_DistrictsList=01/02/03", "Filter_Districts_AllYN=Y"},
       {"qv_parcels"},
       " and (select Count(*) from View_Parcel_Districts dsq WHERE dsq.parcelnbr = qv_parcels.parcelnbr and "
       "(dsq.districtcode = '01' or dsq.districtcode = '02' or dsq.districtcode = '03')) = 3"},
      {"two districts with any over the bills' codes",
       {"Filter_DistrictsList=01/02", "Filter_Districts_AnyYN=Y"},
       {"QV_TAXBILL_PARCEL_OWNERS", true},
       " and ParcelNbr in (select dsq.ParcelNbr from view_taxbillcodes_union dsq WHERE dsq.TypeandCode = '01' or "
       "dsq.TypeandCode = '02') "},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectByParcelSQL(Given(c.lines), c.target), c.sql) << c.what;
  EXPECT_THROW(SelectByParcelSQL(Given({"Filter_TaxExemptionID_List=3) or (1=1"}), {"QV_TAXBILL_PARCEL_OWNERS"}),
               EReportCriteriaError);
}

TEST(SelectByCriteria, TheReadableTextNamesEachRestrictionOnItsOwnLine) {
  // Stands in for the lookup of exemption codes: 3 gives PRE and any other ID gives QAG, so 3,7
  // reads as PRE,QAG.
  const auto code = [](int id) { return id == 3 ? std::string("PRE") : std::string("QAG"); };
  struct Case {
    std::vector<std::string> lines;
    // Ready-made text that is placed as it stands between the exemption types and the PRE/QAg
    // line, its leading blank included.
    std::string rollTypes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"RBALLCLASSES=Y"}, "", ""},
      {{"Filter_PropTypeList2='P','R'", "Filter_TaxExemptionID_List=3,7", "Filter_HomesteadStatus=P", "RBALLCLASSES=N",
        "Filter_ClassesList2='201','401'"},
       " Roll Type = Real",
       "Property Type in (P,R)\r\nTax Exemption Type in (PRE,QAG)\r\n Roll Type = Real\r\nPRE/QAg = Partial\r\n"
       "PropertyClass in (201,401)"},
      {{"RBALLCLASSES=Y", "CKBBLLS=TRUE", "CKEXCLUDERETIRED=TRUE"}, "", "Exclude Retired, BLL & LHI Classes"},
      {{"RBALLCLASSES=Y", "CKBBLLS=FALSE", "CKEXCLUDERETIRED=TRUE", "Filter_HomesteadStatus=E"},
       "",
       "PRE/QAg = No\r\nExclude Retired Classes"},
      {{"RBALLCLASSES=Y", "CKBBLLS=TRUE", "Filter_HomesteadStatus=I"}, "", "PRE/QAg = Full\r\nExclude BLL & LHIs"},
      {{"RBALLCLASSES=Y", "Filter_DistrictsList=01/02", "Filter_Districts_AnyYN=Y"},
       "",
       "Districts = 01 or Districts = 02"},
      {{"RBALLCLASSES=Y", "Filter_DistrictsList=01/02/03", "Filter_Districts_AllYN=Y", "Filter_HomesteadStatus=A"},
       "",
       "PRE/QAg = Yes\r\nDistricts = 01 and Districts = 02 and Districts = 03"},
      // A district list with neither "any" nor "all" restricts nothing.
      {{"RBALLCLASSES=Y", "Filter_DistrictsList=01/02"}, "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SelectByEnglishSQL(Given(c.lines), c.rollTypes, code), c.text) << c.text;
}

}  // namespace
