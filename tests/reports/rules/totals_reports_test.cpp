#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/values/date_texts.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_progress.h"
#include "reports/rules/parcels/qv_rpt_district_exec.h"
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"
#include "support/reports/rules/bound_parameters.h"
#include "support/reports/rules/parcel_report_fixture.h"
#include "support/reports/rules/parcel_rows.h"

namespace {

// The parcel selection's 45 inputs, null but the tax year 2024.
std::string SelectionArgs() {
  std::string args = "null";
  for (int input = 2; input <= 45; ++input) args += input == 25 ? ", 2024" : ", null";
  return args;
}

class TotalsReportsTest : public ParcelReportTest {
 protected:
  void SetUp() override {
    ParcelReportTest::SetUp();
    for (const std::string& statement : RenaissanceZoneFixtureSql()) Commit(statement);
  }

  // A totals template printed from the menu without the dialog; its first page.
  std::string Print(const char* file, const std::vector<std::string>& lines) {
    TStringList criteria{"ORDERBY1=ParcelNbr", "UIORDERBY1=Parcel Number"};
    for (const std::string& line : lines) criteria.Add(line);
    EditViewExistingReport(Report(std::string("standard/parcels/pclstats/") + file), "VIEW", &criteria, true, true,
                           nullptr);
    return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
  }

  // "rank:owner:value:parcels" of JX_RPT_TOPRANK_EXEC's rows.
  std::string Ranked(const std::string& rankBy, const char* count, const char* trace, const char* zeros,
                     const std::string& args = SelectionArgs()) {
    return Lookup(
               "select list(RANKCOUNT || ':' || OWNERNAME || ':' || cast(RANKVALUE as numeric(18,2)) || ':' ||"
               " TOTALPARCELCOUNT || coalesce(':' || PARCELNBR || '=' || PARCELASSESSED, ''), ',')"
               " from JX_RPT_TOPRANK_EXEC('" +
               rankBy + "', " + count + ", '" + trace + "', '" + zeros + "', " + args + ")")
        .value_or("");
  }
};

// District totals of 2024's certified values, to PDF: a line per key of
// each section with its count and values.
TEST_F(TotalsReportsTest, TheDistrictReportPrintsALinePerTotal) {
  const std::string text = Print("DistrictTotals.rtm", {"CBTAXYEAR=2024", "FILTER_GETMBOR=Y"});
  ExpectPagesAsReviewed("district_totals", 1);
  for (const char* figure : {"256,434", "305,000", "218,934", "02 x 1.5", "83,217", "123,217", "12,500", "Retired",
                             "Certified Value for Tax Year"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
}

// One tax unit chosen, which the dialog writes as "Filter_TaxUnit": only
// that unit's parcels are totalled.
TEST_F(TotalsReportsTest, OneChosenTaxUnitLimitsTheDistrictReport) {
  const std::string text = Print("DistrictTotals.rtm", {"CBTAXYEAR=2024", "FILTER_GETMBOR=Y", "Filter_TaxUnit=010"});
  EXPECT_NE(text.find("256,434"), std::string::npos) << text;
  EXPECT_EQ(text.find("30,001"), std::string::npos) << text;
}

// Certified and final side by side: unit 010 certified 256,434 and final
// 258,434; the template's "&HIDEMBORVALUE" leaves the "Values" line out.
TEST_F(TotalsReportsTest, TheComparisonPutsCertifiedAndFinalSideBySide) {
  const std::string text = Print("TotalsComp.rtm", {"CBTAXYEAR=2024", "FILTER_GETMBOR=Y"});
  ExpectPagesAsReviewed("totals_comparison", 1);
  for (const char* figure : {"256,434", "258,434", "90,000", "92,000"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  EXPECT_EQ(text.find("Values:"), std::string::npos) << text;
}

// A progress window whose Cancel is clicked once the final pass has begun.
class TCancelInFinalPass : public TReportProgress {
 protected:
  void Refresh() override {
    if (GetLabelCaption() == "Calculating Final Totals, please wait...") CancelButtonClick();
  }
};

// Cancel in the final pass: the run is not completed, so nothing prints;
// the certified pass's lines and the progress heading stay as they were.
TEST_F(TotalsReportsTest, CancelInTheFinalPassPrintsNothing) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptTotalsCompExec report(file);
  report.TaxYearValue = 2024;
  report.ProgressForm = std::make_unique<TCancelInFinalPass>();
  report.ProgressForm->SetLabelCaption("Preparing");
  report.ExecuteProcedure();
  EXPECT_FALSE(report.Completed);
  EXPECT_EQ(report.ProgressForm->GetLabelCaption(), "Preparing");
  const report::Table& lines = report.ReportDM->tblParcels();
  const auto unit = lines.locate({{"Section", report::Value::Integer(1)}, {"TallyFor", report::Value::Text("010")}});
  ASSERT_TRUE(unit.has_value());
  EXPECT_EQ(lines.value(*unit, "mborcount").AsInteger(), 4);
  EXPECT_EQ(lines.value(*unit, "MBORTaxable").AsInteger(), 256434);
  // The final pass stopped after its first row.
  EXPECT_LE(lines.value(*unit, "finalcount").AsInteger(), 1);
}

// The owners ranked by the summed value, ties by name, the first of them;
// acres rank by acreage; trace gives each ranked owner's parcels; owners
// whose value is 0 only when asked for.
TEST_F(TotalsReportsTest, TheOwnersAreRankedByTheSummedValue) {
  EXPECT_EQ(Ranked("T", "3", "N", "N"), "1:OWNER 1:83217.00:6,2:OWNER 2:83217.00:6,3:OWNER 3:50000.00:6");
  EXPECT_EQ(Ranked("S", "2", "N", "N"), "1:OWNER 4:10.00:6,2:OWNER 20-100-2:5.00:6");
  EXPECT_EQ(Ranked("A", "1", "Y", "N"), "1:OWNER 1:100000.00:6:12-345-1=100000");
  // No values of 2023: every owner's value is 0.
  std::string args = SelectionArgs();
  args.replace(args.find("2024"), 4, "2023");
  EXPECT_EQ(Ranked("T", "15", "N", "N", args), "");
  EXPECT_EQ(Ranked("T", "2", "N", "Y", args), "1:OWNER 1:0.00:6,2:OWNER 2:0.00:6");
}

// The dialog's lines become the run's values and parameters; the header
// names the ranking and the values used.
TEST_F(TotalsReportsTest, TheTopRankCriteriaBindTheRanking) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptTopRankExec report(file);
  report.TakeCriteria(TStringList{"EDTNBROFOWNERS=3", "CBRANKBY=Acres", "CKBPRINTALLZERO=TRUE", "CBTAXYEAR=2024",
                                  "FILTER_GETMBOR=N", "Filter_TaxUnitList=010"});
  BindParameters(report);
  EXPECT_EQ(report.qrySQL().ParamCount(), 49u);
  EXPECT_EQ(report.qrySQL().ParamByName("RankBy_In").AsText(), "S");
  EXPECT_EQ(report.qrySQL().ParamByName("NumbertoCount").AsText(), "3");
  EXPECT_EQ(report.qrySQL().ParamByName("printzerolines_in").AsText(), "Y");
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_GetMbor").AsText(), "N");
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_TaxYear").AsText(), "2024");
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_Assessed_Upper").AsText(), "2147483647");
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_TaxUnit_List").AsText(), "010");
  for (const auto& [caption, code] : std::vector<std::pair<const char*, const char*>>{
           {"Taxable Value", "T"}, {"acres", "S"}, {"Assessed Value", "A"}, {"EQUALIZED VALUE", "E"}, {"Other", "S"}})
    EXPECT_EQ(RankByCode(caption, "S"), code) << caption;

  TDateTime february = 0, march = 0;
  ASSERT_TRUE(TryStrToDate("2/15/2025", february));
  ASSERT_TRUE(TryStrToDate("3/1/2025", march));
  EXPECT_EQ(TopRankDefaultYear(february, {"2025", "2024"}), "2024");
  EXPECT_EQ(TopRankDefaultYear(march, {"2025", "2024"}), "2025");
  EXPECT_EQ(TopRankDefaultYear(march, {"2024", "2023"}), "2024");
  EXPECT_EQ(TopRankDefaultYear(march, {}), "");
}

// Top taxpayers by taxable value, three owners, printed through the
// report's own dialog.
TEST_F(TotalsReportsTest, TheTopRankReportPrintsTheOwnersAndTheHeader) {
  auto previous = TopRankDialog();
  bool zeroLinesShown = false;
  TopRankDialog() = [&](TStringList& criteria, bool showZeroLines, bool) {
    zeroLinesShown = showZeroLines;
    criteria = TStringList{"EDTNBROFOWNERS=3", "CBRANKBY=Taxable Value", "CKBPRINTALLZERO=FALSE", "CBTAXYEAR=2024",
                           "FILTER_GETMBOR=Y"};
    return true;
  };
  const std::string text = Print("TopRank.rtm", {});
  TopRankDialog() = previous;
  EXPECT_TRUE(zeroLinesShown);
  ExpectPagesAsReviewed("top_rank", 1);
  for (const char* figure :
       {"OWNER 1", "OWNER 2", "83,217", "OWNER 3", "50,000", "Rank By: Taxable Value", "Use: March BOR Value", "6"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  EXPECT_EQ(text.find("OWNER 4"), std::string::npos) << text;
}

}  // namespace
