// The event log's count, listing and print: the filter's SQL, the dialog's
// boxes, dates and category, the question above 10,000 entries, and the
// template's pages against their reference.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "admin/screens/event_entries_report_form.h"
#include "data/storage/storage.h"
#include "ground/values/tdatetime.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/page.h"
#include "platform/report/report_run.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/platform/report/report_fixture.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reportframework/rules/template_fixture.h"
#include "sys_option_panel_fixture.h"
#include "ui/controls/calendar_edit.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Gives each test an event log of five known entries and a program folder holding the report
// template. The base fixture supplies the database and the scripted dialogs; the tests open the
// form through NewForm or build their own.
class EventEntriesReportTest : public SysOptionPanelsTest {
 protected:
  // The base is set up first because the inserts need its database. The template is in place
  // before any form is made, since a form without it disables its print button.
  void SetUp() override {
    SysOptionPanelsTest::SetUp();
    Program = std::make_unique<TTestProgramFolder>();
    std::filesystem::create_directories(Program->Root() + "REPORTS");
    std::filesystem::copy_file(std::string(TAX_SOURCE_DIR) + "/resources/reports/SysEvent.RTM",
                               Program->Root() + "REPORTS/SysEvent.RTM");
    // The log is emptied first because the tests compare exact counts.
    Commit("delete from SY_EVT_ENTRIES");
    // Process {A} has entries 1 to 3 and {B} has 4 and 5. Entries 3 and 4 lie one second apart on
    // either side of the end of March, and entry 5 falls on the day before March begins, so a date
    // limit that is off by a day changes the count.
    const char* rows[] = {
        "1, '2025-03-01 08:00:00', 'E', 'Import', '{A}', 'Parcel 12-345-1 not found'",
        "2, '2025-03-15 12:30:00', 'W', 'Import', '{A}', 'Owner name blank'",
        "3, '2025-03-31 23:59:59', 'I', 'Import', '{A}', 'Import finished'",
        "4, '2025-04-01 00:00:00', 'C', 'Backup', '{B}', 'Backup older than a week'",
        "5, '2025-02-28 17:00:00', 'E', 'Backup', '{B}', 'Backup failed'",
    };
    for (const char* row : rows)
      Commit(std::string("insert into SY_EVT_ENTRIES (ENTRY_ID, ENTRY_STAMP, ENTRY_TYPE, ENTRY_CATEGORY, "
                         "ENTRY_PROCESS, ENTRY_DESCRIPTION, ENTRY_USER, ENTRY_SOURCE, ENTRY_SUBCATEGORY) values (") +
             row + ", 'CLERK', 'QV', '')");
    // The insert trigger stamps the moment and the connected user.
    const char* stamps[] = {"2025-03-01 08:00:00", "2025-03-15 12:30:00", "2025-03-31 23:59:59", "2025-04-01 00:00:00",
                            "2025-02-28 17:00:00"};
    // The stamps stand in the order of the rows, so entry 1 takes stamps[0]. Without this update
    // the date counts and the reference listing would change with the time and the user of the
    // run.
    for (int id = 1; id <= 5; ++id)
      Commit("update SY_EVT_ENTRIES set ENTRY_USER = 'CLERK', ENTRY_STAMP = '" + std::string(stamps[id - 1]) +
             "' where ENTRY_ID = " + std::to_string(id));
  }
  // The form goes first because it was given a pointer to the fixture's database, which the base
  // takes down last.
  void TearDown() override {
    Form.reset();
    Program.reset();
    SysOptionPanelsTest::TearDown();
  }

  // Replaces the form made before, so a reference from an earlier call is no longer valid. The
  // count is taken once here: a test that adds entries afterwards calls UpdateCount again.
  TQOREventEntriesReportForm& NewForm() {
    Form = std::make_unique<TQOREventEntriesReportForm>(nullptr, &Db());
    Form->LoadCategories();
    Form->UpdateCount();
    return *Form;
  }
  // Adds count more warnings of the category, numbered from first.
  void AddWarnings(int first, int count, const char* category) {
    // One block inserts all the rows in a single statement instead of thousands of them. The
    // numbers run from first to first + count - 1, so 1000 and 9995 give 1000 to 10994, and a
    // later call must start above that. The category goes into the SQL as it is and must hold no
    // quote.
    Commit("execute block as declare i integer = 0; begin while (i < " + std::to_string(count) +
           ") do begin insert into SY_EVT_ENTRIES (ENTRY_ID, ENTRY_STAMP, ENTRY_TYPE, ENTRY_CATEGORY, ENTRY_PROCESS, "
           "ENTRY_DESCRIPTION, ENTRY_USER, ENTRY_SOURCE, ENTRY_SUBCATEGORY) values (" +
           std::to_string(first) +
           " + :i, "
           "'2025-05-01 00:00:00', 'W', '" +
           category + "', '{C}', 'Many', 'CLERK', 'QV', ''); i = i + 1; end end");
  }

  std::unique_ptr<TTestProgramFolder> Program;
  std::unique_ptr<TQOREventEntriesReportForm> Form;
};

// The SQL is compared as whole text, double spaces included, and needs no database.
TEST(EventEntriesSqlTest, TheFilterWritesTypesDatesProcessAndCategory) {
  TEventEntriesFilter all;
  EXPECT_EQ(EventEntriesCountSql(all),
            "Select count(entry_id) from SY_EVT_ENTRIES  WHERE (Entry_Type in ('E','W','I','C')) ");
  TEventEntriesFilter some;
  some.Information = false;
  some.Errors = false;
  // The half day makes the begin date noon, yet the SQL starts at midnight: the time of day is
  // dropped. The end date is stretched to the last second of its day.
  some.BeginDate = EncodeDate(2025, 3, 1) + 0.5;
  some.EndDate = EncodeDate(2025, 3, 31);
  // The quotes in the process and the category must come out doubled, or they would end the SQL
  // string early.
  some.Process = "{A'B}";
  some.Category = "O'Neil";
  EXPECT_EQ(EventEntriesListSql(some),
            "Select * from SY_EVT_ENTRIES  WHERE (Entry_Type in ('W','C'))  and Entry_Stamp >= '2025-03-01 00:00:00' "
            "and Entry_Stamp <= '2025-03-31 23:59:59' and (Entry_Process = '{A''B}')  and (Entry_Category = "
            "'O''Neil')  Order By Entry_ID");
  TEventEntriesFilter none;
  // With all four types off the list still holds one item, because an empty "in ()" is not valid
  // SQL.
  none.Errors = none.Warnings = none.Information = none.CriticalWarnings = false;
  EXPECT_NE(EventEntriesCountSql(none).find("in ('')"), std::string::npos) << "no type matches nothing";
}

TEST_F(EventEntriesReportTest, TheCountFollowsTheBoxesDatesAndCategory) {
  TQOREventEntriesReportForm& form = NewForm();
  EXPECT_EQ(form.edtErrors->text(), "5");
  EXPECT_FALSE(form.pnlCategory->isHidden());
  EXPECT_EQ(form.cbCategory->count(), 3) << "a blank, Backup and Import";
  // The last box unchecked stays checked.
  for (QCheckBox* box : {form.ErrorsCheckBox, form.WarningsCheckBox, form.InfoCheckBox, form.CritWarningsCheckBox})
    box->click();
  EXPECT_TRUE(form.CritWarningsCheckBox->isChecked());
  EXPECT_FALSE(form.ErrorsCheckBox->isChecked());
  EXPECT_EQ(form.edtErrors->text(), "1");
  // The critical warnings box was never off, so clicking the other three brings all four types
  // back.
  for (QCheckBox* box : {form.ErrorsCheckBox, form.WarningsCheckBox, form.InfoCheckBox}) box->click();
  // The end date counts its whole day; a blank date is no limit.
  form.edtBeginDate->SetDate(EncodeDate(2025, 3, 1));
  form.edtEndDate->SetDate(EncodeDate(2025, 3, 31));
  // Setting the dates here is followed by an explicit count, while emptying a date below counts by
  // itself.
  form.UpdateCount();
  EXPECT_EQ(form.edtErrors->text(), "3") << "1 March to 31 March 23:59:59";
  // Without a begin date entry 5 of 28 February joins entries 1 to 3. Without the end date below,
  // entry 4 of 1 April joins as well.
  form.edtBeginDate->SetText("");
  EXPECT_EQ(form.edtErrors->text(), "4") << "emptying a date counts again";
  form.edtEndDate->SetText("");
  EXPECT_EQ(form.edtErrors->text(), "5");
  form.cbCategory->setCurrentIndex(form.cbCategory->findText("Backup"));
  EXPECT_EQ(form.edtErrors->text(), "2");
  SaveScreenshot(&form, "event_entries_report");
  // Without the category panel the category no longer counts.
  form.HideCategory();
  // Backup is still the chosen category, so a count of 5 and not 2 shows that the hidden panel is
  // ignored.
  form.UpdateCount();
  EXPECT_EQ(form.edtErrors->text(), "5");
}

TEST_F(EventEntriesReportTest, TheShowOperationsOpenTheDialogWithOrWithoutCategories) {
  struct Seen {
    bool shown = false;
    bool category = false;
    int count = -1;
  };
  // Runs an operation that opens the dialog modally and returns what the dialog showed. If no
  // dialog appears, shown stays false and the count stays -1.
  const auto showing = [](const std::function<void()>& show) {
    Seen seen;
    // The timer is set before show() because show() does not return until the dialog is closed. It
    // fires in the dialog's own event loop, notes the state and then rejects the dialog, which
    // lets show() return.
    QTimer::singleShot(0, [&seen] {
      if (auto* form = dynamic_cast<TQOREventEntriesReportForm*>(QApplication::activeModalWidget())) {
        seen = {true, !form->pnlCategory->isHidden(), form->EntryCount()};
        form->reject();
      }
    });
    show();
    return seen;
  };
  const Seen all = showing([] { ShowEventEntriesFormWithCat(""); });
  EXPECT_TRUE(all.shown);
  EXPECT_TRUE(all.category);
  EXPECT_EQ(all.count, 5);
  const Seen process = showing([] { ShowEventEntriesForm("{A}"); });
  EXPECT_TRUE(process.shown);
  EXPECT_FALSE(process.category);
  EXPECT_EQ(process.count, 3) << "the process's entries only";
}

TEST_F(EventEntriesReportTest, OverTenThousandEntriesThePreviewMayBeSkipped) {
  // 9,995 warnings and the fixture's five entries make exactly 10,000, the highest count that
  // prints without the question.
  AddWarnings(1000, 9995, "Bulk");
  TPdfPrintCapture capture(Program->Root());
  TQOREventEntriesReportForm& form = NewForm();
  EXPECT_EQ(form.EntryCount(), 10000);
  form.PrintClick();
  EXPECT_TRUE(Dialogs.Messages().empty()) << "10,000 entries print without asking";
  // One more entry, numbered clear of the first batch, takes the count to 10,001 and brings the
  // question.
  AddWarnings(20000, 1, "Bulk2");
  form.UpdateCount();
  EXPECT_EQ(form.EntryCount(), 10001);
  Dialogs.QueueMessageAnswer(mrNo);
  form.PrintClick();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "The number of errors is very large, do you wish to skip the preview form?");
  // Each of the two print clicks left a file, so answering No to the question still prints.
  EXPECT_EQ(capture.Files.size(), 2u);
}

TEST_F(EventEntriesReportTest, PrintReportListsOnlyTheTypesAskedForUnderItsTitle) {
  TPdfPrintCapture capture(Program->Root());
  TQOREventEntriesReportForm form(nullptr, &Db());
  // The last flag turns the information entries off. Process {A} has entries 1 (E), 2 (W) and 3
  // (I), so two rows are left.
  form.PrintReport("{A}", "Import Findings", true, true, true, false);
  const report::Table& entries = form.DataModule().SYEntry;
  ASSERT_EQ(entries.size(), 2u);
  for (std::size_t row = 0; row < entries.size(); ++row) EXPECT_NE(entries.value(row, "Entry_Type").AsText(), "I");
  EXPECT_EQ(form.DataModule().Transfer.current("ReportTitle").AsText(), "Import Findings");
  ASSERT_EQ(capture.Files.size(), 1u);
  const std::vector<std::string> pages = PdfPages(capture.Files[0]);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Import Findings"), std::string::npos);
  // "Import finished" is the description of entry 3. Looking for it in the printed page checks the
  // output itself and not just the table behind it.
  EXPECT_EQ(pages[0].find("Import finished"), std::string::npos);
}

TEST_F(EventEntriesReportTest, WithoutTheTemplatePrintIsDisabled) {
  EXPECT_TRUE(NewForm().btnPrint->isEnabled());
  std::filesystem::remove(Program->Root() + "REPORTS/SysEvent.RTM");
  // A second form is made after the removal, so the button's state comes from a form that never
  // had the template.
  EXPECT_FALSE(NewForm().btnPrint->isEnabled());
}

TEST_F(EventEntriesReportTest, TheListingMatchesItsReference) {
  report_testing::EnsureGuiApplication();
  TQOREventEntriesReportDataModule module(Db());
  module.AddTitle("System Event Entries Report");
  // A default filter has all four types on and no dates, process or category, so all five entries
  // are listed.
  module.Fill(TEventEntriesFilter{});
  module.LoadFromFile();
  report::FunctionRegistry functions;
  report::AddBuiltinFunctions(functions);
  report::ReportRunOptions options;
  // The print time is fixed so that the pages do not change with the moment of the run.
  options.printTime = EncodeDateTime(2026, 3, 2, 9, 30, 0, 0);
  const report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  report::ReportRun run(*module.Report(), module.Pipelines(), functions, devices, options);
  report_testing::ExpectReference("sys_event_entries.dump", report::DumpPages(run.pages()));
}

}  // namespace
