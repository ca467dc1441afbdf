/*
 * Runs framework reports against a small test procedure and checks the whole path: building the
 * count and select texts, setting parameters, copying rows, printing, cancelling and filtering
 * again. The first report subclass records each SQL text and steers the number of rows, and the
 * second takes its description from filter criteria. The run fixture supplies the template, the
 * dialogs, a progress display and the count of screen prints. The last test prints to a text file
 * and reads it back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/report/device.h"
#include "reportframework/rules/filter_descriptions.h"
#include "reportframework/rules/qor_rtm_main_common_exec.h"
#include "reportframework/rules/report_builder_data_module.h"
#include "reportframework/rules/report_run_state.h"
#include "support/reportframework/rules/filters_header_template.h"
#include "support/reportframework/rules/report_run_fixture.h"

namespace {

// A framework report over the test procedure; it records each SQL text its
// parameters are set for and answers its own filter step.
class TTestFrameworkReport : public TVNSRptMainCommonExec {
 public:
  explicit TTestFrameworkReport(const std::string& fileName) : TVNSRptMainCommonExec(fileName) {
    ProcedureName = "TEST_RPT_EXEC";
  }
  // Called once for the count and once for the select, which is why Texts[0] is the count and
  // Texts[1] the select. Rows_In exists only if the parameter list names it, so the lookup may
  // give null.
  void SetParameters() override {
    TVNSRptMainCommonExec::SetParameters();
    Texts.push_back(Query().Sql());
    if (TReportParam* rows = Query().FindParam("Rows_In")) rows->SetInteger(Rows);
  }
  // Stands in for the filter dialog. Changing Rows here makes the queries that follow return the
  // new number of rows.
  bool AssignReportProperties() override {
    Rows = RefilterRows;
    return RefilterAnswer;
  }
  std::vector<std::string> Texts;
  // Has an effect only when the parameter list names Rows_In. Without it the procedure applies its
  // own default, which is three as well.
  int Rows = 3;
  int RefilterRows = 0;
  bool RefilterAnswer = true;
};

// Adds nothing but a suite name of its own.
class FrameworkRunTest : public ReportRunTest {};

TEST_F(FrameworkRunTest, WithoutParametersTheSelectHasNoTrailingBlankAndTheCountHasOne) {
  TTestFrameworkReport report(FrameworkTemplate());
  report.ViewReport();
  ASSERT_EQ(report.Texts.size(), 2u);
  EXPECT_EQ(report.Texts[0], "Select count(*) from TEST_RPT_EXEC ");
  EXPECT_EQ(report.Texts[1], "Select * from TEST_RPT_EXEC");
  EXPECT_EQ(report.ReportTable.size(), 3u);  // the procedure's default
  EXPECT_EQ(ScreenPrints, 1);
}

TEST_F(FrameworkRunTest, OverridesReplaceTheTextsAndParametersKeepTheirParentheses) {
  TTestFrameworkReport report(FrameworkTemplate());
  report.ParameterList = ":Rows_In";
  report.Rows = 7;
  // With parameters the select ends in a blank too, unlike the select without them.
  report.ViewReport();
  EXPECT_EQ(report.Texts[0], "Select count(*) from TEST_RPT_EXEC(:Rows_In) ");
  EXPECT_EQ(report.Texts[1], "Select * from TEST_RPT_EXEC(:Rows_In) ");
  EXPECT_EQ(report.RecordCount, 7);

  // Both overrides carry the same condition, so the count and the rows copied agree at one.
  TTestFrameworkReport overridden(FrameworkTemplate());
  overridden.SQLOverride = "Select * from TEST_RPT_EXEC(2) where C = 1";
  overridden.CountSQLOverride = "Select count(*) from TEST_RPT_EXEC(2) where C = 1";
  overridden.ViewReport();
  EXPECT_EQ(overridden.RecordCount, 1);
  EXPECT_EQ(overridden.ReportTable.size(), 1u);
}

TEST_F(FrameworkRunTest, ExactlyOneRowPrints) {
  TTestFrameworkReport report(FrameworkTemplate());
  report.ParameterList = ":Rows_In";
  // One is the smallest count that still prints. It must not be taken for an empty result.
  report.Rows = 1;
  report.ViewReport();
  EXPECT_FALSE(report.NoRecords);
  EXPECT_EQ(ScreenPrints, 1);
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(FrameworkRunTest, CancelKeepsTheRowsCopiedAndPrintsNothing) {
  // The display asks to stop at the tenth of 1000 rows. Those ten stay in the table, but the run
  // is not complete, and no message about missing records appears.
  Ui.CancelAtRows = 10;
  TTestFrameworkReport report(FrameworkTemplate());
  report.ParameterList = ":Rows_In";
  report.Rows = 1000;
  report.ViewReport();
  EXPECT_FALSE(report.Completed);
  EXPECT_EQ(report.ReportTable.size(), 10u);
  EXPECT_EQ(ScreenPrints, 0);
  EXPECT_TRUE(Dialogs.Messages().empty());
  // The counter runs against the count itself here.
  EXPECT_NE(std::find(Ui.Counts.begin(), Ui.Counts.end(), "10 of 1000"), Ui.Counts.end());
}

TEST_F(FrameworkRunTest, ARefilterWithNoRowsRestoresThePreviousRows) {
  TTestFrameworkReport report(FrameworkTemplate());
  report.ParameterList = ":Rows_In";
  // Descending order puts DAVIS first, so the later check of row 0 shows that the order comes back
  // along with the rows.
  report.OrderBy = "OwnerName desc";
  report.ViewReport();
  ASSERT_EQ(report.ReportTable.size(), 3u);
  EXPECT_EQ(report.ReportTable.value(0, "OwnerName").AsText(), "DAVIS");

  ReportRunState().ReuseReportOptions = false;  // as an options call leaves it
  // The next filter step finds nothing. The report then warns, answers false and puts back the
  // three rows it had.
  report.RefilterRows = 0;
  Dialogs.QueueMessageAnswer(mrOk);
  EXPECT_FALSE(report.OnBeforeAutoSearchCreate());
  EXPECT_EQ(Dialogs.Messages().at(0).DialogType, mtWarning);
  EXPECT_EQ(report.ReportTable.size(), 3u);
  EXPECT_EQ(report.ReportTable.value(0, "OwnerName").AsText(), "DAVIS");
  EXPECT_TRUE(ReportRunState().ReuseReportNotation);
  EXPECT_TRUE(ReportRunState().ReuseReportOptions) << "the options dialog gives back its last answers too";
  // The failed attempt still counts as the first refilter.
  EXPECT_FALSE(report.FirstRefilter);

  // A refilter that finds rows replaces the restored ones, so the earlier failure leaves no
  // lasting effect.
  report.RefilterRows = 5;
  EXPECT_TRUE(report.OnBeforeAutoSearchCreate());
  EXPECT_EQ(report.ReportTable.size(), 5u);
}

TEST_F(FrameworkRunTest, TheMainPipelineTakesTheNameTheReportGivesIt) {
  TTestFrameworkReport report(FrameworkTemplate());
  report.PipelineUserName = "TestRows";
  report.ViewReport();
  // The user name given to the report replaces DBREPORT, while the component name ppDBReport still
  // finds the same pipeline.
  EXPECT_EQ(report.ReportDM->Pipelines().find("TestRows"), report.ReportPipeline);
  EXPECT_EQ(report.ReportDM->Pipelines().find("DBREPORT"), nullptr);
  EXPECT_EQ(report.ReportDM->Pipelines().find("ppDBReport"), report.ReportPipeline);
}

TEST_F(FrameworkRunTest, TheOptionsRowNamesTheOrganization) {
  // The row may already exist, so it is updated or inserted. Both values must be committed before
  // the reports are built, because the options are read without any ViewReport call.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('SYS.DEFAULT_COUNTY_NAME', 'Test County') "
      "matching (OPTIONNAME)");
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.DENIAL.COUNTYTREASNAME', 'Pat Doe') "
      "matching (OPTIONNAME)");
  TTestFrameworkReport tax(FrameworkTemplate());
  EXPECT_EQ(tax.OptionsTable.value(0, "Organization").AsText(), "Test County");
  // A negative index means that the column is absent: the treasurer's name belongs only to the
  // other report class.
  EXPECT_LT(tax.OptionsTable.findColumn("TreasurerName"), 0);
  TJXRTMMainCommonExec shared(FrameworkTemplate());
  EXPECT_EQ(shared.OptionsTable.value(0, "TreasurerName").AsText(), "Pat Doe");
  EXPECT_NE(shared.ReportDM->Pipelines().find("ppDBJXOptions"), nullptr);
  EXPECT_NE(shared.ReportDM->Pipelines().find("FilterInfo"), nullptr);
}

// A tax-system report over the test procedure: its description is that of
// the criteria its filter dialog gave.
class TTaxSystemTestReport : public TVNSRptMainCommonExec {
 public:
  // The criteria are applied here, so the description is complete before the report asks for its
  // properties.
  TTaxSystemTestReport(const std::string& fileName, const TStringList& criteria)
      : TVNSRptMainCommonExec(fileName),
        description_({[] { return std::string("   -   -   "); }, [](int id) { return "EX" + std::to_string(id); }}) {
    ProcedureName = "TEST_RPT_EXEC";
    description_.SetFilterList(criteria);
  }
  TPropertyTexts PublishedProperties() const override { return description_.PublishedProperties(); }
  bool AssignReportProperties() override { return true; }

 private:
  TVNSRptTaxReportFilterCriteriaExec description_;
};

TEST_F(FrameworkRunTest, TheTaxSystemDescriptionPrintsItsHeaderLinesToTheTextFile) {
  const std::string templateFile = Folder().Path() + "/filters.rtm";
  std::ofstream(templateFile, std::ios::binary) << FiltersHeaderTemplate("Filter Report");
  const std::string output = Folder().Path() + "/filters.txt";
  // The parcel range and the tax units give text. The activity types under RBALLACTVTYPES=Y and
  // the zero amounts give none and must leave no header line.
  TTaxSystemTestReport report(templateFile,
                              {"EDTBEGINPARCELNBR=12-345-   ", "EDTENDPARCELNBR=12-399-   ", "Filter_TaxUnitList=01,02",
                               "RBALLACTVTYPES=Y", "BEGINCURRENTASSESSED=0", "ENDCURRENTASSESSED=0"});
  // Device and file name have to be set before ViewReport, which does the printing.
  report.DeviceType = report::TextDeviceName;
  report.ReportDM->RunOptions().fileName = output;
  report.ViewReport();

  std::ifstream in(output, std::ios::binary);
  std::vector<std::string> lines;
  std::string printed;
  // Trailing blanks, carriage returns and blank lines are layout only and are dropped. The printed
  // copy keeps the blank lines for the failure message.
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(line);
    printed += line + "\n";
  }
  // Stops the test before the first three lines are read from a shorter list.
  ASSERT_GE(lines.size(), 5u) << "two header lines and the three rows:\n" << printed;
  // Text placed by column is padded with a varying number of blanks, so each gap is reduced to one
  // before comparing.
  const auto collapsed = [](const std::string& line) {
    std::istringstream words(line);
    std::string word, text;
    while (words >> word) text += (text.empty() ? "" : " ") + word;
    return text;
  };
  EXPECT_EQ(collapsed(lines[0]), "Parcel Range: 12-345- to 12-399-");
  EXPECT_EQ(collapsed(lines[1]), "Tax Units: 01,02");
  EXPECT_EQ(collapsed(lines[2]), "P000001");
  EXPECT_EQ(lines.size(), 5u) << "no line for all activity types or zero amounts";
}

}  // namespace
