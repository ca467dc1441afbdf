/*
 * Checks a parcel report at two levels: its stored procedures queried directly, and its templates
 * printed to PDF and read back as text. The fixture replaces the report's filter dialog with a
 * function that records what it was given and answers with fixed criteria, and it registers the
 * run class for the report's data module word. A test changes the selection by setting the tax
 * units before it prints.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_dispatch.h"
#include "reports/rules/criteria/vns_parcel_criteria.h"
#include "reports/rules/parcels/vns_rpt_parcel_exec.h"
#include "support/reports/rules/parcel_report_fixture.h"

namespace {

// The tax-system parcel report over the parcel fixture's six parcels.
class VNSParcelReportTest : public ParcelReportTest {
 protected:
  void SetUp() override {
    ParcelReportTest::SetUp();
    // The dialog hook outlives the test and the replacement captures this fixture, so the earlier
    // hook is kept here and put back in TearDown; otherwise a later call would reach a destroyed
    // object.
    previous_ = vns_parcel::FilterDialog();
    vns_parcel::FilterDialog() = [this](const TVNSTaxReportInputOptions& input, TVNSTaxReportOutputOptions& output) {
      Shown = input;
      output.ValueYear = "2024";
      output.OrderBy = "ParcelNbr";
      output.SearchCriteria.TaxUnits = Units;
      output.CriteriaLines = TStringList{"CBTAXYEAR=2024"};
      return true;
    };
    RegisterFrameworkReport(VNSDataModuleWord, [](const std::string& file) -> std::unique_ptr<TQorRTMProductExec> {
      return std::make_unique<TVNSRptParcelExec>(file);
    });
  }
  void TearDown() override {
    vns_parcel::FilterDialog() = previous_;
    ParcelReportTest::TearDown();
  }
  // The rows as "parcel:taxable" and the count row.
  std::string Selected(const std::string& countOnly, const std::string& where) {
    // A count row has no parcel number or taxable value, so it reads as "-:6". The condition is
    // pasted inside a quoted SQL literal, so callers must double its quotes: ''020'' arrives as
    // '020'.
    return Lookup(
               "select list(coalesce(PARCELNBR, '-') || ':' || coalesce(TAXABLE, NBROFRECORDS)) from"
               " (select * from VNS_RPT_PARCEL_EXEC('" +
               countOnly + "', 'Y', 'OWNER', 'Y', 2024, '" + where + "', '') order by PARCELNBR)")
        .value_or("?");
  }
  std::string Print(const std::string& file) {
    EditViewExistingReport(file, "VIEW");
    return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
  }

  TVNSTaxReportInputOptions Shown;
  // Quoted codes, as in "'020'"; empty leaves all units in. Read when the dialog is called, so it
  // can change between two prints of one test.
  std::string Units;

 private:
  std::function<bool(const TVNSTaxReportInputOptions&, TVNSTaxReportOutputOptions&)> previous_;
};

// "Y" answers the count alone; "N" the parcels the WHERE text keeps with
// their certified values of the year.
TEST_F(VNSParcelReportTest, TheProcedureCountsOrListsTheParcelsOfTheCondition) {
  EXPECT_EQ(Selected("Y", ""), "-:6");
  EXPECT_EQ(Selected("Y", " p.taxunit in ( ''020'') "), "-:2");
  EXPECT_EQ(Selected("N", " p.taxunit in ( ''020'') "), "20-100-1:10000,20-100-2:20001");
  EXPECT_EQ(
      Lookup("select list(DISTRICTCODE || ':' || DESCRIPTION) from QV_RPT_DISTRICTS_FORPARCEL_EXEC('12-345-2', '')"),
      "01:District 01,02:District 02");
  EXPECT_EQ(Lookup("select list(DISTRICTCODE) from QV_RPT_DISTRICTS_FORPARCEL_EXEC('12-345-2', '02')"), "02");
}

// With DOPARCELDIST each parcel's districts and the parcels counted per
// district; without it the district code list and no counts.
TEST_F(VNSParcelReportTest, TheParcelTemplatePrintsTheDistrictCounts) {
  std::string text = Print(Report("standard/parcels/pclstats/ParcelsTS.rtm"));
  ExpectPagesAsReviewed("parcels_ts", 1);
  EXPECT_TRUE(Shown.ShowPrintToPrinter);
  for (const char* figure : {"12-345-1", "20-100-2", "District 01", "District 02"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  const size_t counts = text.find("Parcels by District");
  ASSERT_NE(counts, std::string::npos) << text;
  // Only the text from the heading on is searched, since "01" and "3" also occur in the parcel
  // lines above it, as in 12-345-1.
  const std::string tail = text.substr(counts);
  EXPECT_NE(tail.find("01"), std::string::npos) << tail;
  EXPECT_NE(tail.find("3"), std::string::npos) << tail;

  std::ifstream in(Report("standard/parcels/pclstats/ParcelsTS.rtm"), std::ios::binary);
  std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string word = "&DOPARCELDIST";
  // The template must contain the word: if find gives npos, replace throws std::out_of_range.
  plain.replace(plain.find(word), word.size(), "");
  const std::string file = Program->Write("REPORTS/standard/parcels/pclstats/ParcelsPlain.rtm", plain);
  Units = "'020'";
  text = Print(file);
  EXPECT_NE(text.find("20-100-1"), std::string::npos) << text;
  EXPECT_EQ(text.find("12-345-1"), std::string::npos) << text;
  EXPECT_EQ(text.find("Parcels by District\n 01"), std::string::npos) << text;
}

// A caller that gave every criterion gets no dialog and no run.
TEST_F(VNSParcelReportTest, WithoutItsDialogTheReportDoesNotRun) {
  const std::string file = Report("standard/parcels/pclstats/ParcelsTS.rtm");
  Shown.ShowPrintToPrinter = false;  // a first run's dialog would be told true
  // The call returns true although nothing is printed, so the result alone does not show whether
  // the report ran; the empty capture does.
  EXPECT_TRUE(EditViewReportDM(VNSDataModuleWord, VNSDataModuleWord, file, "VIEW", true, false, "&DOPARCELDIST"));
  EXPECT_TRUE(Capture->Files.empty());
  EXPECT_FALSE(Shown.ShowPrintToPrinter) << "the dialog was not shown";
}

}  // namespace
