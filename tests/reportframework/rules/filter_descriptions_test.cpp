/*
 * Feeds NAME=value lines, as a filter dialog would leave them, to the tax report and tax bill
 * filter descriptions and checks the readable texts they publish. A table of cases reads one
 * property by name from a fresh tax report description, while the tax bill description is read
 * through its getters and by position. The blank parcel mask and the exemption names come from
 * lambdas, so these tests need no database. The last test hands a description to the recorder and
 * checks which properties become lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "reportframework/rules/activity_codes.h"
#include "reportframework/rules/filter_descriptions.h"
#include "support/reportframework/rules/list_lines.h"

namespace {

// The first lookup gives the blank parcel mask, which lets a range end holding nothing but the
// mask count as empty. The second names an exemption ID: the list 3,x,5 becomes EX3,NONE,EX5
// because x reads as 0.
TFilterDescriptionLookups DescriptionLookups() {
  return {[] { return std::string("   -   -   "); },
          [](int id) { return id == 0 ? std::string("NONE") : "EX" + std::to_string(id); }};
}

// A new description per call keeps the lines of one case out of the next.
std::string TaxSystemProperty(const TStringList& lines, const std::string& name) {
  TVNSRptTaxReportFilterCriteriaExec description(DescriptionLookups());
  description.SetFilterList(lines);
  for (const auto& [property, text] : description.PublishedProperties())
    if (property == name) return text;
  // Several cases expect an empty text, so a misspelt property name would pass unnoticed if this
  // only returned an empty string.
  ADD_FAILURE() << "no property " << name;
  return {};
}

TEST(FilterDescriptions, EachPropertyReadsItsLines) {
  // The cases also fix which line wins. A file name beats a pick list, and a pick list beats a
  // typed range. With RBALLCLASSES=N the class list is printed, with Y it is ignored and only the
  // exclusions show. The any and all flags add nothing to Districts without a list.
  const struct {
    // Range ends are trimmed outside but not inside: street number 200, no direction and MAIN give
    // "200  MAIN" with two blanks. An amount that is no number reads as 0, and a range from 0 to 0
    // prints nothing. Line names match in either case, as edtuser1 shows.
    TStringList lines;
    const char* property;
    const char* expected;
  } cases[] = {
      {{"EDTBEGINPARCELNBR=   -   -   ", "EDTENDPARCELNBR=12-345-   "}, "Parcel_Range", " to 12-345-"},
      {{"EDTBEGINPARCELNBR=12-   -   ", "EDTENDPARCELNBR=   -   -   "}, "Parcel_Range", "12- to "},
      {{"EDTBEGINPARCELNBR=12-   -   ", "PICKLIST=A/B"}, "Parcel_Range", "From List"},
      {{"PICKLIST=A/B", "PRINTFILENAME=c:\\list.txt"}, "Parcel_Range", "From File: c:\\list.txt"},
      {{"RPT_NAMECATEGORY=OWNER", "EDTBEGINOWNERNAME= ADAMS ", "EDTENDOWNERNAME=BAKER"},
       "Owner_Name_Range",
       "ADAMS to BAKER"},
      {{"RPT_NAMECATEGORY=TBILL", "EDTBEGINOWNERNAME=ADAMS"}, "Owner_Name_Range", ""},
      {{"RPT_NAMECATEGORY=TBILL", "EDTBEGINOWNERNAME=ADAMS"}, "TBill_Name_Range", "ADAMS to "},
      {{"EDTBEGINPROPSTREETNBR=", "CBBEGINPROPDIRECTION=N", "EDTBEGINPROPSTREETNAME= MAIN ", "EDTENDPROPSTREETNBR=200",
        "EDTENDPROPSTREETNAME=MAIN"},
       "Property_Address_Range",
       "N MAIN to 200  MAIN"},
      {{"Filter_DistrictsList=D1/D2", "Filter_Districts_AnyYN=Y", "Filter_Districts_AllYN=Y"},
       "Districts",
       "All - Any - D1/D2"},
      {{"Filter_Districts_AnyYN=Y"}, "Districts", ""},
      {{"RBALLCLASSES=N", "Filter_ClassesList=201,202"}, "Property_Classes", "201,202"},
      {{"RBALLCLASSES=Y", "Filter_ClassesList=201", "CKEXCLUDERETIRED=TRUE", "CKBBLLS=TRUE"},
       "Property_Classes",
       "Exclude Retired, BLL & LHI Classes"},
      {{"CKEXCLUDERETIRED=TRUE", "CKBBLLS=FALSE"}, "Property_Classes", "Exclude Retired Classes"},
      {{"CKEXCLUDERETIRED=FALSE", "CKBBLLS=TRUE"}, "Property_Classes", "Exclude BLL & LHIs"},
      {{"CKEXCLUDERETIRED=FALSE", "CKBBLLS=FALSE"}, "Property_Classes", ""},
      {{"Filter_TaxExemptionID_List=3,x,5"}, "Tax_Exemptions", "EX3,NONE,EX5"},
      {{"Filter_HomesteadStatus=A"}, "Exemption_Percent", "1-100 %"},
      {{"Filter_HomesteadStatus=E"}, "Exemption_Percent", "0 %"},
      {{"BEGINCURRENTASSESSED=0", "ENDCURRENTASSESSED=0"}, "Current_Assessed_Range", ""},
      {{"BEGINCURRENTASSESSED=1000", "ENDCURRENTASSESSED=x"}, "Current_Assessed_Range", "$1,000 to $0"},
      {{"BEGINCURRENTTAXABLE=-1", "ENDCURRENTTAXABLE=1"}, "Current_Taxable_Range", "-$1 to $1"},
      {{"BEGINACREAGE=1.5", "ENDACREAGE=1200"}, "Acreage_Range", "1.50 to 1,200.00"},
      {{"FILTER_GETMBOR=N"}, "Values", "Current/Final Value for Tax Year"},
      {{"RBALLACTVTYPES=Y", "EDITDATETYPES=SPLITS,VALUE"}, "Activity_Types", ""},
      {{"RBALLACTVTYPES=N", "EDITDATETYPES=SPLITS,BOGUS,VALUE"}, "Activity_Types", "Split Date,Parcel Value Changes"},
      {{"EDTUSER1=", "EDTUSER2=JDOE"}, "User_Names", "JDOE"},
      {{"edtuser1=AB", "EDTUSER2=CD"}, "User_Names", "AB or CD"},
      {{"CBVALUEYEAR=2025"}, "ValueYear", "2025"},
      {{"MULTIPLIERS= "}, "Multipliers", ""},
  };
  // One property occurs in many cases, so the failure text carries the input lines to tell them
  // apart.
  for (const auto& c : cases)
    EXPECT_EQ(TaxSystemProperty(c.lines, c.property), c.expected) << c.property << " " << c.lines.Text();
}

TEST(FilterDescriptions, TheTaxBillClassReadsItsOwnLinesAndMoney) {
  // CBVALUEYEAR and Filter_TaxUnitList are decoys here: this class takes the year from CBTAXYEAR
  // and the units from CBTAXUNIT.
  TQVRptTaxBillFilterCriteriaExec description(DescriptionLookups());
  description.SetFilterList({"CBTAXYEAR=2024", "CBTAXUNIT=01", "CHANGEDONLY=Y", "DEFERONLY=N", "Filter_PaymentStatus=R",
                             "BEGINCURRENTASSESSED=$1,000.60", "FRAMESWAMP= SP ", "CBVALUEYEAR=1999",
                             "Filter_TaxUnitList=02"});
  EXPECT_EQ(description.GetValueYear(), "2024");
  EXPECT_EQ(description.GetTax_Units(), "01");
  EXPECT_EQ(description.GetInclude_Changed_Only(), "Yes");
  // A property whose line is absent stays empty, which differs from the "No" that an explicit N
  // gives below.
  EXPECT_EQ(description.GetExclude_Zero_Levy(), "");
  EXPECT_EQ(description.GetDeferred(), "No");
  EXPECT_EQ(description.GetPayment_Status(), "Partial");
  // The dollar sign and comma are accepted on input, 1000.60 rounds to 1,001, and the missing end
  // counts as 0.
  EXPECT_EQ(description.GetCurrent_Assessed_Range(), "$1,001 to $0");
  EXPECT_EQ(description.GetSwamp_Exemption(), "SP");
  const auto properties = description.PublishedProperties();
  // Must be an ASSERT, since index 14 is read next. That index pins the property's place in the
  // published order.
  ASSERT_EQ(properties.size(), 26u);
  EXPECT_EQ(properties[14].first, "Include_Changed_Only");
}

TEST(ActivityCodes, NamesInTheCodesOrderUnknownOnesDropped) {
  // The blank before ACCOUNTINGDATE is ignored, and the dropped XX leaves no empty entry between
  // commas.
  EXPECT_EQ(ActivityCodesToEnglish("TRANSFERS, ACCOUNTINGDATE,XX,NOTES"),
            "Transfers,Accounting Date,Parcel Note Changes");
  EXPECT_EQ(ActivityCodesToEnglish("  "), "");
  EXPECT_EQ(ActivityCodeName("NOTEEXPIREDATE"), "Parcel Note Auto Expire Date");
}

}  // namespace

#include "reportframework/rules/report_filters.h"

namespace {

TEST(FilterDescriptions, TheRecorderPrintsOneLabelledLinePerNonEmptyProperty) {
  // The recorder gets this object's address, so it has to outlive the Execute call.
  TVNSRptTaxReportFilterCriteriaExec description(DescriptionLookups());
  description.SetFilterList({"EDTBEGINPARCELNBR=12-345-   ", "Filter_TaxUnitList=01,02", "BEGINCURRENTASSESSED=0",
                             "ENDCURRENTASSESSED=0", "RBALLACTVTYPES=Y", "EDITDATETYPES=SPLITS"});
  TQorReportFilters recorder;
  recorder.Execute(&description);
  // The zero amounts and the activity types under RBALLACTVTYPES=Y give empty texts, so two of the
  // six lines' worth of filters remain.
  EXPECT_EQ(Lines(recorder.FilterLines), (std::vector<std::string>{"Parcel_Range=12-345- to ", "Tax_Units=01,02"}));
  EXPECT_TRUE(recorder.GetIsVisible());
}

}  // namespace
