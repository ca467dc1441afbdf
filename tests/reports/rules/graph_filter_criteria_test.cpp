/*
 * Checks how the filter lines of a tax report turn into the captions and readable values shown
 * with it. Captions gives the lines and the blank parcel mask to the criteria object, runs Execute
 * and joins its two parallel lists into one string, so a single comparison covers wording, order
 * and omissions. The first test feeds nearly every kind of line at once, the second takes the edge
 * cases one by one and then loads the result into a report table.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/report/table.h"
#include "reports/rules/criteria/tax_report_filter_criteria.h"

namespace {

// The captions and values of the lines, "caption=value;..." in order.
std::string Captions(const TStringList& lines, const char* blank = "__-___-___") {
  TQVRptTaxReportFilterCriteria criteria;
  criteria.BlankParcelNbr = blank;
  criteria.FilterLines = lines;
  criteria.Execute();
  std::string text;
  // FieldNames and FieldValues run in parallel. The captions bring their own colon, so a normal
  // entry reads "Value Year:=2024;".
  for (int i = 0; i < criteria.FieldNames.Count(); ++i)
    text += criteria.FieldNames[i] + "=" + criteria.FieldValues[i] + ";";
  return text;
}

// Each filter line gives its caption and readable value, in the order of
// the captions; lines not given add nothing.
TEST(GraphFilterCriteria, TheLinesBecomeCaptionsInTheirOrder) {
  EXPECT_EQ(Captions({}), "");
  // The parcel mask is stripped: "12-345-1__" becomes 12-345-1, and an end equal to the mask
  // leaves nothing after "to". Owner names are trimmed. BOB comes before ANNE although EDTUSER2 is
  // given first, because the caption order is fixed. The taxable range "x" to 0 gives no caption,
  // while the assessed range 0 to 50000 does, with its zero shown as $0.
  EXPECT_EQ(Captions({"CBTAXYEAR=2024",
                      "CBTAXPERIOD=W24",
                      "EDTBEGINPARCELNBR=12-345-1__",
                      "EDTENDPARCELNBR=__-___-___",
                      "RPT_NAMECATEGORY=OWNER",
                      "EDTBEGINOWNERNAME= ADAMS ",
                      "EDTENDPROPSTREETNAME=MAIN",
                      "EDTBEGINPROPSTREETNBR=12",
                      "EDTBEGINPROPSTREETNAME=MILL",
                      "Filter_TaxUnitList=010",
                      "Filter_DistrictsList=01",
                      "Filter_Districts_AnyYN=Y",
                      "Filter_Districts_AllYN=Y",
                      "Filter_VillageList=V01",
                      "Filter_PropTypeList=R",
                      "Filter_RollTypes=ADV",
                      "Filter_ClassesList=201",
                      "Filter_SchoolList=33010",
                      "Filter_HomesteadStatus=I",
                      "CHANGEDONLY=Y",
                      "EXCLUDELEVY=Y",
                      "TBILLADVICE=Y",
                      "DEFERONLY=N",
                      "Filter_PaymentStatus=R",
                      "BEGINCURRENTASSESSED=0",
                      "ENDCURRENTASSESSED=50000",
                      "BEGINCURRENTTAXABLE=x",
                      "ENDCURRENTTAXABLE=0",
                      "BEGINACREAGE=0",
                      "ENDACREAGE=0.004",
                      "FRAMESWAMP=S1",
                      "FILTER_GETMBOR=N",
                      "EDTBEGINLASTEDITDATE=1/1/2024",
                      "EDTUSER2=ANNE",
                      "EDTUSER1=BOB"}),
            "Value Year:=2024;Tax Period:=W24;Parcel Range:=12-345-1 to ;Owner Name Range:=ADAMS to ;"
            "Property Address Range:=12 MILL to MAIN;Tax Units:=010;Districts:=All - Any - 01;Villages:=V01;"
            "Property Types:=R;Roll Types:=ADV;Property Classes:=201;School Districts:=33010;"
            "Exemption Percent:=Full;Changed Tax Bills Only:=Yes;Exclude Tax Bills with Zero Levy:=Yes;"
            "Print Tax Bill Advice Only=Yes;Deferred:=No;Payment Status:=Partial;"
            "Current Assessed Range:=$0 to $50,000;Acreage Range:=0.00 to 0.00;Swamp Exemption:=S1;"
            "Values:=Current/Final Value for Tax Year;Activity Date Range:=1/1/2024 to ;User Names:=BOB or ANNE;");
}

// The edge cases: all classes with both boxes, a picked list, a file, tiny
// acreage, an unknown exemption status, a tax-bill name range.
TEST(GraphFilterCriteria, TheValueBuildersFollowTheirRules) {
  // With RBALLCLASSES=Y the check boxes supply the text and the class list 201 is not shown; both
  // boxes off leave the caption with an empty value. A pick list replaces the parcel range. An end
  // acreage of 0.00004 counts as no range, but 0.004 is kept even though it prints as 0.00. An
  // unknown exemption status keeps its caption without a value. A direction at the end of an
  // address leaves a trailing space.
  struct Case {
    TStringList lines;
    const char* captions;
  } cases[] = {
      {{"RBALLCLASSES=Y", "CKEXCLUDERETIRED=TRUE", "CKBBLLS=TRUE", "Filter_ClassesList=201"},
       "Property Classes:=Exclude Retired, BLL & LHI Classes;"},
      {{"RBALLCLASSES=Y", "CKEXCLUDERETIRED=FALSE", "CKBBLLS=FALSE", "Filter_ClassesList=201"}, "Property Classes:=;"},
      {{"RBALLCLASSES=Y", "CKEXCLUDERETIRED=TRUE"}, ""},
      {{"EDTBEGINPARCELNBR=12-345-1", "PICKLIST=12-345-1,12-345-2"}, "Parcel Range:=From List;"},
      {{"EDTBEGINPARCELNBR=12-345-1", "PICKLIST=x", "PRINTFROMFILE2=4", "PRINTFILENAME=C:\\list.txt"},
       "Parcel Range:=From File: C:\\list.txt;"},
      // A file name without the file's key list restricts nothing and is not named.
      {{"PICKLIST=x", "PRINTFILENAME=C:\\list.txt"}, "Parcel Range:=From List;"},
      {{"BEGINACREAGE=0", "ENDACREAGE=0.00004"}, ""},
      {{"BEGINACREAGE=0", "ENDACREAGE=0.004"}, "Acreage Range:=0.00 to 0.00;"},
      {{"BEGINCURRENTASSESSED=0", "ENDCURRENTASSESSED=0"}, ""},
      {{"Filter_HomesteadStatus=X"}, "Exemption Percent:=;"},
      {{"RPT_NAMECATEGORY=TBILL", "EDTENDOWNERNAME=ZED"}, "TBill Name Range:= to ZED;"},
      // The direction combos of the print-by page, alone or with the street.
      {{"CBBEGINPROPDIRECTION=N", "EDTBEGINPROPSTREETNAME=MAIN", "EDTENDPROPSTREETNBR=40", "CBENDPROPDIRECTION=S"},
       "Property Address Range:=N MAIN to 40 S ;"},
      {{"CBENDPROPDIRECTION=W"}, "Property Address Range:= to W ;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Captions(c.lines), c.captions) << c.lines[0];

  report::Table table;
  // The columns are defined before loading, under the names by which the values are read back.
  table.defineColumns(
      {{"FieldNames", report::ColumnType::String, 100}, {"FieldValues", report::ColumnType::String, 200}});
  TQVRptTaxReportFilterCriteria criteria;
  criteria.BlankParcelNbr = "__-___-___";
  criteria.FilterLines = TStringList{"CBTAXYEAR=2024", "FILTER_GETMBOR=Y"};
  criteria.ExecuteAndLoad(table);
  // Two lines give two rows, the year in row 0 and the value choice in row 1. The check is fatal
  // because row 1 is read next.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table.value(1, "FieldValues").AsText(), "Certified Value for Tax Year");
}

}  // namespace
