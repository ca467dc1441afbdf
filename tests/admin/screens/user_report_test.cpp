// The user rights report: its tables for a range of users and its pages
// against reference files.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <filesystem>

#include "admin/rules/user_report_data_module.h"
#include "admin/screens/user_report_filter_form.h"
#include "admin/screens/user_rights_printing.h"
#include "ground/values/tdatetime.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/page.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "support/foundation/services/security_database.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/platform/report/report_fixture.h"

namespace {

// Values come in row order, so comparing a column with a list checks the sorting of the table as
// well as its contents.
std::vector<std::string> TableColumn(const report::Table& table, const char* column) {
  std::vector<std::string> values;
  for (std::size_t row = 0; row < table.size(); ++row) values.push_back(table.value(row, column).AsText());
  return values;
}

class UserReportTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override {
    // The delete leaves no group rights but those of sy_admins, so the rights in the tables below
    // come from these rows. ADAMS is in both groups, BAKER in one, and JONES and SMITH in none,
    // which covers merged, single and empty results.
    Execute({
        "delete from sy_ath_groups_rights where group_code <> 'sy_admins'",
        "insert into sy_ath_users values ('JONES', 'Jane', 'Jones')",
        "insert into sy_ath_users values ('ADAMS', 'Al', 'Adams')",
        "insert into sy_ath_users values ('smith', 'Sam', 'Smith')",  // stored as SMITH
        "insert into sy_ath_users values ('BAKER', 'Bea', 'Baker')",
        "insert into sy_ath_rights values ('qv_edit_tax_bill', 'Edit bills')",
        "insert into sy_ath_groups_rights values ('QV_STAFF', 'qv_edit_tax_bill')",
        "insert into sy_ath_groups_rights values ('QV_STAFF', 'qv.denials_payment')",
        "insert into sy_ath_groups_rights values ('QV_ADMINS', 'QV_Setup')",
        "insert into sy_ath_groups_users values ('QV_STAFF', 'ADAMS')",
        "insert into sy_ath_groups_users values ('QV_ADMINS', 'ADAMS')",
        "insert into sy_ath_groups_users values ('QV_STAFF', 'BAKER')",
    });
    Connection = Connect("SYSDBA");
    Report = std::make_unique<TQorUserReportDataModule>(*Connection, "vns");
  }
  void TearDown() override {
    // The data module was built on the connection, so it has to go first.
    Report.reset();
    Connection.reset();
  }

  // Fills the tables for the filter and runs the layout over them.
  void Run(const TUserReportFilter& filter, report::ReportRunOptions options,
           const std::function<void(report::ReportRun&)>& use) {
    report_testing::EnsureGuiApplication();
    // The tables are filled before the layout is adjusted and the pipelines are handed over, so
    // that the run finds the rows of this filter.
    Report->Fill(filter);
    std::unique_ptr<report::ReportModel> layout = UserRightsReportLayout();
    Report->ApplyFilterToLayout(*layout);
    report::PipelineSet pipelines;
    Report->AddPipelines(pipelines);
    report::FunctionRegistry functions;
    report::AddBuiltinFunctions(functions);
    // A fixed print time keeps the output equal from run to run, which the reference files need.
    // The options are a copy, so the caller's own are not changed.
    options.printTime = EncodeDateTime(2026, 3, 2, 9, 30, 0, 0);
    const report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
    // The run works on locals of this method. That is why callers pass a function to be called
    // while they exist, instead of getting the run back.
    report::ReportRun run(*layout, pipelines, functions, devices, options);
    use(run);
  }

  std::string Pages(const TUserReportFilter& filter) {
    std::string dump;
    // The pages are turned into text inside the callback, because the run is gone once Run
    // returns.
    Run(filter, {}, [&dump](report::ReportRun& run) { dump = report::DumpPages(run.pages()); });
    return dump;
  }

  // Declared before the report so that it is also destroyed after it, members being destroyed in
  // reverse order.
  std::unique_ptr<db::Database> Connection;
  std::unique_ptr<TQorUserReportDataModule> Report;
};

TEST_F(UserReportTest, EveryUserButSysdbaByLastNameWithTheirGroups) {
  EXPECT_EQ(Report->UserCodes(), (std::vector<std::string>{"ADAMS", "BAKER", "JONES", "SMITH"}));
  TUserReportFilter filter;
  filter.Details = true;
  Report->Fill(filter);
  EXPECT_EQ(TableColumn(Report->Users, "User_Code"), (std::vector<std::string>{"ADAMS", "BAKER", "JONES", "SMITH"}));
  // Groups are listed by name whatever the order of the inserts. A user without groups keeps the
  // label with nothing after it.
  EXPECT_EQ(TableColumn(Report->Users, "UserGroups"),
            (std::vector<std::string>{"Groups: QV_ADMINS, QV_STAFF", "Groups: QV_STAFF", "Groups: ", "Groups: "}));
  // The suite was given to the constructor as "vns" and comes out in capitals.
  EXPECT_EQ(TableColumn(Report->FilterInformation, "Suite"), std::vector<std::string>{"VNS"});
}

TEST_F(UserReportTest, TheRangeIncludesBothBoundsInCharacterOrder) {
  TUserReportFilter filter;
  filter.BeginCode = "ADAMS";
  filter.EndCode = "JONES";
  Report->Fill(filter);
  // BAKER lies between the bounds and SMITH comes after JONES, so three of the four users remain.
  EXPECT_EQ(TableColumn(Report->Users, "User_Code"), (std::vector<std::string>{"ADAMS", "BAKER", "JONES"}));
}

TEST_F(UserReportTest, RightsOfOneProgramMakeOneDetailsRow) {
  const struct {
    const char* code;
    const char* prefix;
  } prefixes[] = {{"qv_edit_tax_bill", "qv"},
                  {"qv.denials_payment", "qv"},
                  {"jx.name_view", "jx"},
                  {" ab _x", "ab"},
                  {"QVSETUP", "QVSETUP"}};
  // The prefix ends before the first underscore or dot and loses its outer blanks, so " ab _x"
  // gives "ab". A code with neither sign is returned whole, and the case of the letters is kept.
  for (const auto& p : prefixes) EXPECT_EQ(RightCodePrefix(p.code), p.prefix) << p.code;
  TUserReportFilter filter;
  filter.Details = true;
  Report->Fill(filter);
  // ADAMS holds QV_Setup through QV_ADMINS besides: one program, one row.
  EXPECT_EQ(TableColumn(Report->Details, "User_Code"), (std::vector<std::string>{"ADAMS", "BAKER"}));
  // Codes that differ only in case belong to one program: ADAMS holds qv_edit_tax_bill and
  // QV_Setup, yet gets a single row labelled "QV:". JONES and SMITH have no rights and so no row.
  EXPECT_EQ(TableColumn(Report->Details, "AppCode"), (std::vector<std::string>{"QV:", "qv:"}));
  // Descriptions are put in alphabetical order across groups, so "System set-up" from QV_ADMINS
  // stands between the two that come from QV_STAFF.
  EXPECT_EQ(TableColumn(Report->Details, "UserRights"),
            (std::vector<std::string>{"Edit bills, System set-up, Take denial bill payments",
                                      "Edit bills, Take denial bill payments"}));
  // One row for each group, QV_ADMINS before QV_STAFF.
  EXPECT_EQ(TableColumn(Report->GroupRights, "RightsList"),
            (std::vector<std::string>{"System set-up", "Edit bills, Take denial bill payments"}));
}

TEST_F(UserReportTest, ThePagesMatchTheirReferences) {
  TUserReportFilter filter;
  filter.Details = true;
  // GroupBreakdown is left at its default here, and the group section searched for below shows
  // that the default prints it.
  const std::string full = Pages(filter);
  report_testing::ExpectReference("user_rights_report.dump", full);
  EXPECT_NE(full.find("\"User Names and Permissions Report\""), std::string::npos);
  EXPECT_NE(full.find("\"Mavrel VNS Software\""), std::string::npos);
  EXPECT_NE(full.find("\"Group Rights Section\""), std::string::npos);
  // The same filter object is used again, so both switches have to be turned off before the second
  // run.
  filter.GroupBreakdown = false;
  filter.Details = false;
  const std::string brief = Pages(filter);
  EXPECT_EQ(brief.find("Group Rights Section"), std::string::npos) << "the report ends after the last user";
  EXPECT_EQ(brief.find("Details: "), std::string::npos);
  report_testing::ExpectReference("user_rights_report_brief.dump", brief);
}

TEST_F(UserReportTest, ThePdfShowsTheTitlesAndUsers) {
  TUserReportFilter filter;
  filter.Details = true;
  const std::string folder = report_testing::TestFolder("user_rights");
  report::ReportRunOptions options;
  // The device is chosen by name from the registry that Run sets up, and print() then writes to
  // the file named here.
  options.device = report::PdfDeviceName;
  options.fileName = folder + "/user_rights.pdf";
  Run(filter, options, [](report::ReportRun& run) { run.print(); });
  // The pdftotext program has to be installed. The final dash sends the text to standard output,
  // where it is captured. The file name stands in single quotes for the shell, so the folder must
  // not contain one.
  const std::string text = report_testing::CommandOutput("pdftotext -layout '" + options.fileName + "' -");
  report_testing::ExpectReference("user_rights_report_pdf.txt", text);
  std::filesystem::remove_all(folder);
}

TEST_F(UserReportTest, TheFilterAsksForTheRangeAndBothSwitches) {
  // Each variable starts with a value other than the one expected at the end, so a result that the
  // dialog failed to write would show.
  std::string begin = "x", end = "x";
  bool breakdown = false, details = true;
  // The handler has to be in place before the form is shown, since the call that shows it does not
  // return until the dialog closes.
  OnNextModal([](QWidget* dialog) {
    auto* form = dynamic_cast<TQorUserReportFilterForm*>(dialog);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Report Filter");
    // The switches do not take over the caller's values: breakdown goes in as false and details as
    // true, but the boxes open the other way round.
    EXPECT_FALSE(form->ckbPrintDetails->isChecked());
    EXPECT_TRUE(form->ckbGroupBreakdown->isChecked());
    EXPECT_EQ(form->cbBeginUser->count(), 2);
    // The outer blanks are dropped on the way out. The end box is never touched and gives back an
    // empty text in place of "x".
    form->cbBeginUser->setEditText(" ADAMS ");
    SaveScreenshot(form, "user_report_filter");
    form->OkButton->click();
  });
  ASSERT_TRUE(ShowUserReportFilterForm({"ADAMS", "BAKER"}, begin, end, breakdown, details));
  EXPECT_EQ(begin, "ADAMS");
  EXPECT_EQ(end, "");
  EXPECT_TRUE(breakdown);
  EXPECT_FALSE(details);
}

}  // namespace
