/*
 * Drives the program's main window through a shared fixture and checks what a user would see: task
 * and tool lists, menus, status panels, hosted screens and message boxes. Option-file entries and
 * registered form classes decide what the window offers. A typical test sets these up, opens the
 * database as a user, hosts a screen directly or by a posted request, and then reads the window's
 * state. Posted requests take effect only once events are processed, and answers to message boxes
 * are queued before the step that raises them. Screens a test registers itself are unloaded and
 * then unregistered at its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "cashiering/screens/pay_list_host.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/files/local_clock.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/files/system_info.h"
#include "foundation/services/options/ini_file.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/child_form.h"
#include "framework/screens/form_panel.h"
#include "framework/screens/link_list_box.h"
#include "framework/screens/overview_form.h"
#include "framework/screens/qor_main_form_dialogs.h"
#include "framework/screens/small_frames.h"
#include "framework/screens/vns_business_rollup_forms.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/memory/memory_manager.h"
#include "ground/values/date_texts.h"
#include "program/screens/qv_main_form_requests.h"
#include "qv_main_form_fixture.h"
#include "support/framework/screens/alt_letters.h"
#include "support/framework/screens/ui_test_support.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "ui/widgets/forms/control_colors.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The floor drops the time of day, so the text is made from a whole day number.
std::string Today() {
  return DateToString(std::floor(foundation_clock::LocalNow()));
}

// Panel 0 holds the date, 1 the time and 2 the user name or "Logged Out". The index is not
// checked, so it must name an existing panel.
std::string Panel(const TQVMainForm& window, int index) {
  return ToLatin1(window.StatusPanels[index]->text());
}

// Hidden tabs are skipped, so the result is what the user can pick. The '&' of the Alt letter
// stays in the caption, which is why the expected texts read like "Vie&w".
std::vector<std::string> TabCaptions(QTabWidget* tabs) {
  std::vector<std::string> captions;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->isTabVisible(i)) captions.push_back(ToLatin1(tabs->tabText(i)));
  return captions;
}

// Compared with the shown message as a whole, so the double spaces between the sentences count.
const char* const CloseWhileEditing =
    "You are currently editing a record.  If you close the application now, you will lose your changes.  Do you "
    "want to close the application and lose your changes?";

// Serves as the permission check of a registered form class; a task whose class refuses this way
// is left out of the task list.
bool NoRights() {
  return false;
}

// A task form of the program that records the views the main window asks for.
class TStepsScreen : public TQVBusinessRollupForm {
 public:
  // The handler ignores its sender and records only the view index, so a test can compare the
  // exact order of the views asked for.
  TStepsScreen() {
    setWindowTitle("Steps");
    OnViewClick = [](QObject&, int viewIndex) { Clicked.push_back(viewIndex); };
  }
  // The list, reload and update hooks do nothing: the tests look only at what the window asks of
  // the form, not at any data.
  void DisplayItemInList(QTreeWidgetItem*) override {}
  void ReloadDataIntoObjects() override {}
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}
  // Static, so that a test can read it without a pointer to the form, which the window creates
  // through the registered factory. It outlives each form, so a test has to clear it before use.
  static inline std::vector<int> Clicked;
};

// Adds two users and a fixed set of tasks, tools and steps to the common fixture. CLERK is in the
// administrators' group, VISITOR in the public group only.
class QVMainWindowTest : public QVMainFormTest {
 protected:
  // The clerk and the visitor.
  void PrepareDatabase() override {
    GivenUser("CLERK", "QV_ADMINS");
    GivenUser("VISITOR", "QV_PUBLIC");
    // Runs after the users are in place; a test that adds another user has to call it again.
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    // An entry is split at '&' into caption, form class, shortcut text and key code. "Tax
    // Bills&TQVTaxBillViewForm&F3&114" gives the row "Tax Bills" with the shortcut "F3". Task03
    // has no key code, and its shortcut row is expected to be empty although the entry names F4.
    AppOptionsFile->WriteString("QVPrimaryTasks", "Task01", "Overview&TVNSOverviewForm&F2&113");
    AppOptionsFile->WriteString("QVPrimaryTasks", "Task02", "Tax Bills&TQVTaxBillViewForm&F3&114");
    AppOptionsFile->WriteString("QVPrimaryTasks", "Task03", "Parcels&TQVMasterFileForm&F4");
    AppOptionsFile->WriteString("QVPrimaryTasks", "Task04", "Secrets&TQVSecretForm&F6&117");
    AppOptionsFile->WriteString("QVPrimaryTasks", "Task05", "Pay List&TQVTaxReceiptBatchForm&F9&120");
    GivenScreens({"TQVTaxBillViewForm", "TQVMasterFileForm", "TQVTaxReceiptBatchForm", "TVNSTBCPILTAdjForm",
                  "TQVEstimateCalcToolForm", "TVNSDatabaseCleanupForm", "TQVSystemPreferencesForm"});
    // The class is registered but its permission check refuses, so Task04 tests the missing right
    // and not a missing class.
    RegisterFormClass(
        "TQVSecretForm", [] { return std::unique_ptr<QDialog>(new TStubScreen("TQVSecretForm")); }, NoRights);
    // A tool entry without '&' is only a class name, which then also serves as the caption. Tools2
    // gives caption and class, and Steps1 gives a caption and the index of the view to show.
    AppOptionsFile->WriteString("TQVTaxBillViewForm", "Tools1", "TQVEstimateCalcToolForm");
    AppOptionsFile->WriteString("TQVTaxBillViewForm", "Tools2", "Missing&TQVMissingToolForm");
    AppOptionsFile->WriteString("TQVTaxBillViewForm", "Steps1", "List&0");
  }
  void TearDown() override {
    // The registration is not tied to the fixture object, so it is taken back here before the
    // common part is torn down.
    UnregisterFormClass("TQVSecretForm");
    QVMainFormTest::TearDown();
  }
};

TEST_F(QVMainWindowTest, AClerkOfTheAdministratorsSeesTasksSideListsOverviewDateAndUser) {
  Main->show();
  ASSERT_TRUE(OpenAs("CLERK"));
  ProcessEvents();
  // "Secrets" is absent because its class refuses the right. The shortcut list below has one row
  // per task shown, so both lists must drop the same entry to stay side by side.
  EXPECT_EQ(Items("lbTasks"), (std::vector<std::string>{"Overview", "Tax Bills", "Parcels", "Pay List"}));
  EXPECT_EQ(Items("lbTaskShortCuts"), (std::vector<std::string>{"F2", "F3", "", "F9"}));
  EXPECT_EQ(TabCaptions(Main->pgcTools), (std::vector<std::string>{"Vie&w", "T&ools", "&Reports"}));
  // The menu bar's titles and the side tabs: Alt+R is the Reports tab's alone.
  EXPECT_EQ(SharedAltLetters(Main.get()), std::vector<std::string>{});
  EXPECT_EQ(Items("lbTools"), (std::vector<std::string>{"No Tools Defined"}));
  EXPECT_EQ(Items("lbSteps"), (std::vector<std::string>{"No Steps Defined"}));
  EXPECT_EQ(Items("lbReports"), (std::vector<std::string>{"No Reports Defined"}));
  EXPECT_EQ(Main->HostedClassName(), "TVNSOverviewForm");
  EXPECT_EQ(Main->lbTasks->currentRow(), 0);
  // With a database open the date comes from the storage; after closing, the same panel shows the
  // local clock's date instead.
  EXPECT_EQ(Panel(*Main, 0), DateToString(Storage()->CurrentDate()));
  EXPECT_EQ(Panel(*Main, 2), "CLERK");
  EXPECT_TRUE(Main->lbTasks->isEnabled());
  ASSERT_NE(ProgramPayList(), nullptr) << "the clerk's pay list comes with the database";
  EXPECT_EQ(ProgramPayList()->GetMode(), pay_list_mode::Cashier);
  SaveScreenshot(Main.get(), "qv_main_window");

  Trigger("FileCloseAction");
  EXPECT_EQ(ProgramPayList(), nullptr) << "and goes with it";
  EXPECT_FALSE(Main->DatabaseConnected());
  EXPECT_EQ(Panel(*Main, 0), Today());
  EXPECT_EQ(Panel(*Main, 2), "Logged Out");
  // Closing the database leaves the overview hosted, so the workspace is not empty while nobody is
  // logged in.
  EXPECT_EQ(Main->HostedClassName(), "TVNSOverviewForm");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// Each tick of the status bar's clock shows the time and gives the heap's
// unused memory back to the system.
TEST_F(QVMainWindowTest, EachTickOfTheStatusBarClockShowsTheTimeAndTrimsTheHeap) {
  Main->show();
  ASSERT_TRUE(Main->Timer->isActive());
  EXPECT_EQ(Main->Timer->interval(), 1000);
  // Emptied first, so that any text found afterwards must come from the tick.
  Main->StatusPanels[1]->clear();
  const int64_t before = HeapMinimizeCount();
  // Raises the timer's signal by name, so the connected code runs at once and the test need not
  // wait a second.
  ASSERT_TRUE(QMetaObject::invokeMethod(Main->Timer, "timeout"));
  // Only growth is checked, not an exact count, so further trims in between do no harm.
  EXPECT_GT(HeapMinimizeCount(), before);
  EXPECT_FALSE(Panel(*Main, 1).empty());
}

TEST_F(QVMainWindowTest, CommandsFollowTheUsersGroups) {
  // A group of its own with the single right QV_View. VIEWER is put into it as well as into
  // QV_PUBLIC, so the test can tell a user who is only public from one who also has another group.
  Execute({"insert into sy_ath_groups values ('QV_VIEWERS', 'Viewers')",
           "insert into sy_ath_groups_rights values ('QV_VIEWERS', 'QV_View')"});
  GivenUser("VIEWER", "QV_PUBLIC");
  Execute({"insert into sy_ath_groups_users values ('QV_VIEWERS', 'VIEWER')"});
  GrantPrivileges();
  const char* guarded[] = {
      "FileNewAction",         "FileAdminSystemEventEntriesAction", "FileAdminEventLogAction",
      "FileMaintBackupAction", "QVFileOptimizeDatabaseAction",      "QVEditSystemPreferencesAction"};
  // VISITOR, who is only public, gets none of the guarded commands. VIEWER's extra group opens all
  // of them but the system preferences, the last entry. Without a database the commands for event
  // entries, backup and optimizing are off, while new, event log and preferences are on.
  struct Case {
    const char* user;  // empty: no database
    // One flag per action, in the order of the guarded array above; a change to one needs the same
    // change in the other.
    std::vector<bool> enabled;
    bool tasks;
  } cases[] = {
      {"CLERK", {true, true, true, true, true, true}, true},
      {"VISITOR", {false, false, false, false, false, false}, true},
      {"VIEWER", {true, true, true, true, true, false}, true},
      {"", {true, false, true, false, false, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    // The case without a user skips the opening and so runs on the closed database that the case
    // before it left behind. It therefore has to follow a close.
    if (*c.user) {
      ASSERT_TRUE(OpenAs(c.user));
    }
    std::vector<bool> enabled;
    for (const char* action : guarded) enabled.push_back(Enabled(action));
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(Main->lbTasks->isEnabled(), c.tasks);
    EXPECT_FALSE(Main->findChild<QAction*>("HelpTipOfTheDayAction")->isVisible()) << "this program shows no tips";
    // The lists hold pointers, so they differ as soon as the menu has new action objects, even if
    // the captions are the same.
    const QList<QAction*> reports = Main->ReportsMenu->actions();
    Main->SetPermitsforUser();
    EXPECT_EQ(Main->ReportsMenu->actions() != reports, *c.user != '\0') << "rebuilt only with a database open";
    Trigger("FileCloseAction");
  }

  // Hosting the pay list closes the task lists, the View tab and the file commands; Backup stays.
  ASSERT_TRUE(OpenAs("CLERK"));
  // The pay list is hosted with CLERK logged in, for whom all these commands were on in the table
  // above, so the screen and not the user's rights turns them off.
  Main->LoadFormClassName("TQVTaxReceiptBatchForm", false, false);
  EXPECT_FALSE(Main->lbTasks->isEnabled());
  EXPECT_FALSE(Main->pgcTools->isTabVisible(Main->pgcTools->indexOf(Main->tbsSteps)));
  for (const char* action : {"FileNewAction", "FileOpenAction", "FileCloseAction", "EditCopyAction"})
    EXPECT_FALSE(Enabled(action)) << action;
  EXPECT_TRUE(Enabled("FileMaintBackupAction"));
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());

  // A dialog still to come is disabled and says so in words.
  Main->LoadFormClassName("TQVTaxBillViewForm", false, false);
  QAction* streets = Main->findChild<QAction*>("QVFileLoadStreetIndexAction");
  EXPECT_FALSE(streets->isEnabled());
  EXPECT_EQ(streets->toolTip().toStdString(), "The street index import is not available yet.");
  // A dialog the system does not offer says what it does not do.
  QAction* manager = Main->findChild<QAction*>("QVFileManageStreetIndexAction");
  EXPECT_FALSE(manager->isEnabled());
  EXPECT_EQ(manager->toolTip().toStdString(), "QV does not edit the street index.");
  EXPECT_EQ(Main->findChild<QAction*>("QVFileImportTIFAAction")->text().toStdString(), "Import TIFA\\DDAS | Districts");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVMainWindowTest, EditingLocksNavigationUntilTheModeReturnsToView) {
  Main->show();
  ASSERT_TRUE(OpenAs("CLERK"));
  const char* locked[] = {"FileNewAction",
                          "FileOpenAction",
                          "FileCloseAction",
                          "FileMaintBackupAction",
                          "QVEditSystemPreferencesAction",
                          "QVFileOptimizeDatabaseAction",
                          "FileAdminEventLogAction"};
  // Edit mode is set directly on the window; no record is really being edited, so the lock depends
  // on the mode alone.
  Main->SetMode(TQORMainForm::ModeEdit);
  for (QListWidget* list : {Main->lbTasks, Main->lbTaskShortCuts, Main->lbSteps, Main->lbTools, Main->lbReports})
    EXPECT_FALSE(list->isEnabled()) << list->objectName().toStdString();
  EXPECT_FALSE(Main->ReportsMenu->isEnabled());
  EXPECT_FALSE(Main->QuickSearchFormPanel->isEnabled());
  for (const char* action : locked) EXPECT_FALSE(Enabled(action)) << action;
  SaveScreenshot(Main.get(), "qv_main_window_edit_lock");

  // A posted task request does nothing while the lists are locked.
  PostToMainForm(SelectTaskRequest, 1);
  // Row 1 would be Tax Bills. The request waits in the event queue, so without this call the next
  // check would pass before the request had been handled at all.
  ProcessEvents();
  EXPECT_EQ(Main->HostedClassName(), "TVNSOverviewForm");

  Main->SetMode(TQORMainForm::ModeView);
  EXPECT_TRUE(Main->lbTasks->isEnabled());
  EXPECT_TRUE(Main->QuickSearchFormPanel->isEnabled());
  for (const char* action : locked) EXPECT_TRUE(Enabled(action)) << action;

  Main->SetMode(TQORMainForm::ModeEdit);
  // The answer has to be waiting before close() is called, because the question is asked inside
  // that call. "No" makes close() return false and leaves the window open.
  Dialogs.QueueMessageAnswer(mrNo);
  EXPECT_FALSE(Main->close());
  EXPECT_TRUE(Main->isVisible());
  EXPECT_EQ(Dialogs.Messages().back().Message, CloseWhileEditing);
  EXPECT_EQ(Dialogs.Messages().back().DialogType, mtWarning);
  EXPECT_EQ(Dialogs.Messages().back().DefaultButton, mbNo) << "Enter keeps the edit";
  Dialogs.QueueMessageAnswer(mrYes);
  EXPECT_TRUE(Main->close());
  // Agreeing to lose the changes also ends edit mode, so the window does not stay locked after the
  // close.
  EXPECT_EQ(Main->GetMode(), TQORMainForm::ModeView);
}

TEST_F(QVMainWindowTest, TasksShortcutsToolsAndRequestsOpenTheRegisteredScreens) {
  Main->show();
  ShowActive(Main.get());
  ASSERT_TRUE(OpenAs("CLERK"));
  // F3 (code 114) selects its task.
  QTest::keyClick(Main->lbTasks, Qt::Key_F3);
  ProcessEvents();
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  EXPECT_EQ(Main->lbTasks->currentRow(), 1);
  EXPECT_EQ(Main->lbTaskShortCuts->currentRow(), 1);
  EXPECT_EQ(Items("lbTools"), (std::vector<std::string>{"TQVEstimateCalcToolForm", "Missing"}));
  EXPECT_EQ(Items("lbSteps"), (std::vector<std::string>{"List"}));

  // A tool that is not registered is not there yet.
  Dialogs.QueueMessageAnswer(mrOk);
  // Row 1 of the tools is "Missing", whose class is not registered. The window reports this in a
  // message and opens nothing.
  Main->ToolClick(1);
  EXPECT_EQ(Dialogs.Messages().back().Caption, "Not Implemented");

  // Requests of the screens, posted through the one function.
  PostToMainForm(StartPayListRequest, 1);
  ProcessEvents();
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxReceiptBatchForm");
  // The pay list asks through its own host, which the main window installs.
  ASSERT_NE(PayListHost(), nullptr);
  PayListHost()->PostMainWindowMessage(IQVPayListHost::TaxBillsMessage, IQVPayListHost::ShowTaxBills);
  ProcessEvents();
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  // Brings the pay list up again, so that request 2 has a screen to leave: afterwards the tax bill
  // view is hosted once more.
  PostToMainForm(StartPayListRequest, 1);
  ProcessEvents();
  PostToMainForm(StartPayListRequest, 2);
  ProcessEvents();
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  // Request 3 opens a modal tool while the events are processed. The handler must be set
  // beforehand, because it is what closes the tool and lets the test go on.
  OnNextModal([](QWidget* tool) { static_cast<QDialog*>(tool)->reject(); });
  PostToMainForm(StartPayListRequest, 3);
  ProcessEvents();
  EXPECT_EQ(TStubScreen::Made.back(), "TVNSTBCPILTAdjForm");
  PostToMainForm(FocusBillDetailRequest, 42);
  ProcessEvents();
  auto* bills = dynamic_cast<TStubScreen*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  EXPECT_EQ(bills->Bill, 42);
  EXPECT_TRUE(bills->Viewed);

  Main->SwitchToTaxBillViewFormWithPeriod("12-345", "W", "2024");
  // The hosted form is fetched again, since the old pointer need not be valid after a switch of
  // screens.
  bills = dynamic_cast<TStubScreen*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  // The three arguments arrive as name=value texts in the order parcel, season, year: "12-345",
  // "W" and "2024" give the list expected here.
  EXPECT_EQ(bills->Params, (std::vector<std::string>{"parcelnbr=12-345", "taxperiodseason=W", "taxperiodyear=2024"}));
  EXPECT_EQ(Main->lbTasks->currentRow(), 1);
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());

  // An only-public user sees only the estimate calculator among the tools.
  Trigger("FileCloseAction");
  ASSERT_TRUE(OpenAs("VISITOR"));
  Main->LoadFormClassName("TQVTaxBillViewForm", false, false);
  EXPECT_EQ(Items("lbTools"), (std::vector<std::string>{"TQVEstimateCalcToolForm"}));
}

}  // namespace

namespace {

TEST_F(QVMainWindowTest, TheViewListSwitchesTheViewsOfTheHostedTaskForm) {
  // The record is static and may still hold the clicks of an earlier test.
  TStepsScreen::Clicked.clear();
  RegisterFormClass("TQVStepsForm", [] { return std::unique_ptr<QDialog>(new TStepsScreen()); });
  AppOptionsFile->WriteString("TQVStepsForm", "Steps1", "Summary&0");
  AppOptionsFile->WriteString("TQVStepsForm", "Steps2", "Levies&2");
  AppOptionsFile->WriteString("TQVStepsForm", "Steps3", "Notes&x");
  ASSERT_TRUE(OpenAs("CLERK"));
  Main->LoadFormClassName("TQVStepsForm", false, false);
  EXPECT_EQ(Items("lbSteps"), (std::vector<std::string>{"Summary", "Levies", "Notes"}));
  Main->ViewClick(1);
  Main->ViewClick(2);
  Main->SwitchToView(0);
  // Row 1 is "Levies&2" and gives 2. Row 2 is "Notes&x", whose index is not a number and counts as
  // 0. SwitchToView(0) adds the last 0. Hosting the form records nothing by itself, or the list
  // would be longer.
  EXPECT_EQ(TStepsScreen::Clicked, (std::vector<int>{2, 0, 0}));
  // The form is unloaded before its class is unregistered, so no instance is still hosted when the
  // registration goes.
  Main->UnloadFormClass();
  UnregisterFormClass("TQVStepsForm");
  EXPECT_TRUE(HandledErrors.empty());
}

}  // namespace

namespace {

// A grid task form that keeps the main window handed to it.
class TGridScreen : public TVNSDevExBusinessRollupForm {
 public:
  void ReloadDataIntoObjects() override {}
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}
};

TEST_F(QVMainWindowTest, AGridTaskFormIsHandedTheMainWindowWhenHosted) {
  // Only watches the form: the factory hands ownership on in a unique_ptr, so the pointer must not
  // be used after UnloadFormClass. The factory also holds a reference to this local variable, so
  // the class has to be unregistered before the test returns.
  TGridScreen* made = nullptr;
  RegisterFormClass("TQVGridForm", [&made] {
    made = new TGridScreen();
    return std::unique_ptr<QDialog>(made);
  });
  ASSERT_TRUE(OpenAs("CLERK"));
  Main->LoadFormClassName("TQVGridForm", false, false);
  ASSERT_NE(made, nullptr);
  // The window is cast to the interface before comparing, since an interface base can lie at
  // another address than the object itself.
  EXPECT_EQ(made->GetVNSMainForm(), static_cast<IVNSMainForm*>(Main.get()));
  // Its modes are the main window's.
  EXPECT_EQ(made->Context(), static_cast<IQORBusinessRollupFormContext*>(static_cast<IVNSMainForm*>(Main.get())));
  Main->UnloadFormClass();
  UnregisterFormClass("TQVGridForm");
}

TEST_F(QVMainWindowTest, TheWindowRecordsTheProgramsFolder) {
  // The test only reads: the folder must already have been recorded by the time the fixture has
  // set up the window.
  const std::filesystem::path program(ProgramFileName());
  const std::string name = program.filename().string();
  TIniFile registry(MavrelRegistryFile());
  // The key ends in the program's file name up to its first dot, so "qv.test.exe" would give "qv".
  // Without a dot, find returns npos and substr keeps the whole name.
  EXPECT_EQ(registry.ReadString("Software\\Mavrel\\" + name.substr(0, name.find('.')), "InstallDir", ""),
            program.parent_path().string());
}

TEST_F(QVMainWindowTest, InLineHelpPagesLieUnderTheProgramsVersionPath) {
  AppOptionsFile->WriteString("URLs", "HelpSite", "https://help.example/");
  QWidget screen;
  screen.setProperty("helpKeyword", "/taxbills.htm");
  // Declared after its parent, so it is destroyed first and takes itself off the parent's list of
  // children. In the other order the parent would delete an object that lives on the stack.
  TQorHtmlInformationFrame frame(&screen);
  frame.ShowHelp();
  // The keyword "/taxbills.htm" loses its slash and gets "Header" before the extension. The
  // expression must match the whole address but leaves the three version numbers open, so a new
  // version does not break the test.
  EXPECT_THAT(frame.PageAddress(),
              testing::MatchesRegex("https://help\\.example/vns/[0-9]+_[0-9]+_[0-9]+/taxbillsHeader\\.htm"));
}

// The overview's reports page lies in the report framework's own folder,
// the one the office names in its App option file.
TEST_F(QVMainWindowTest, TheOverviewLinksTheReportsPageOfTheReportFilesFolder) {
  db::testing::TempFolder reports;
  AppOptionsFile->WriteString("Paths", "Reports", reports.Path());
  std::filesystem::create_directories(reports.Path() + "/manual");
  // The temporary stream is closed at the end of the statement, so the page is complete on disk
  // before the window is shown.
  std::ofstream(reports.Path() + "/manual/Mavrel-Reports.html") << "<html></html>";
  Main->show();
  ProcessEvents();
  auto* overview = dynamic_cast<TQOROverviewForm*>(Main->HostedForm());
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(overview->ReportsPagePath(), reports.Path() + "/manual/Mavrel-Reports.html");
  // The link counts as visible if the overview itself would show it, whatever the state of the
  // windows around it.
  EXPECT_TRUE(overview->lblReports->isVisibleTo(overview));
}

TEST_F(QVMainWindowTest, TheSystemAlertIsShownOncePerOpen) {
  // The stored text has blanks on both sides, while the message is expected without them.
  Execute({"insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('VNS.SYSALERT', '  Tax roll load tonight  ')"});
  for (int open = 0; open < 2; ++open) {
    // Marks where the new messages of this round begin, so the second opening is checked for its
    // own alert and not for the first one's. It has to be set before the database is opened.
    FirstMessage = Dialogs.Messages().size();
    Dialogs.QueueMessageAnswer(mrOk);
    ASSERT_TRUE(OpenAs("CLERK"));
    EXPECT_EQ(NewMessages(), (std::vector<std::string>{"Tax roll load tonight"})) << "open " << open;
    EXPECT_EQ(Dialogs.Messages().back().DialogType, mtInformation);
    Trigger("FileCloseAction");
  }
}

}  // namespace

namespace {

// A task form whose list holds one row and whose view switch moves the focus
// into its detail.
class TFocusStealingScreen : public TQVBusinessRollupForm {
 public:
  TFocusStealingScreen() {
    setWindowTitle("Focus");
    auto* tree = new QTreeWidget(this);
    new QTreeWidgetItem(tree, QStringList{"row"});
    // The row in this list decides the outcome: with rows the window takes the focus back to the
    // View list, without rows the form keeps it.
    List().SetListView(tree);
    Detail = new QLineEdit(this);
    OnViewClick = [this](QObject&, int viewIndex) {
      Clicked.push_back(viewIndex);
      // Takes the focus away from the View list in the middle of the click, which is the situation
      // the test needs.
      Detail->setFocus();
    };
  }
  void DisplayItemInList(QTreeWidgetItem*) override {}
  void ReloadDataIntoObjects() override {}
  void InternalApplyUpdates() override {}
  void InternalCancelUpdates() override {}
  QLineEdit* Detail;
  // Kept per form, unlike in TStepsScreen, because the test holds a pointer to the form; it is
  // gone once the form is unloaded.
  std::vector<int> Clicked;
};

// The program's child form with a size of its own.
class TSizedChildForm : public TQVChildForm {
 public:
  // A size the test can recognize: a form opened as a tool must still have it, a hosted one must
  // have the workspace's.
  TSizedChildForm() { resize(300, 200); }
};

// Turns a menu into one text per visible entry: "-" for a separator, the title without '&' for a
// submenu and the object name for a plain action. The comparison thus covers order and grouping
// but not the captions of plain actions.
std::vector<std::string> MenuLayout(const QMenu* menu) {
  std::vector<std::string> layout;
  for (const QAction* action : menu->actions()) {
    // Checked before the separator test, so hidden separators are dropped too and leave no "-"
    // behind.
    if (!action->isVisible()) continue;
    if (action->isSeparator())
      layout.push_back("-");
    else if (action->menu())
      layout.push_back(ToLatin1(action->menu()->title().remove('&')));
    else
      layout.push_back(ToLatin1(action->objectName()));
  }
  return layout;
}

TEST_F(QVMainWindowTest, PickingAViewByKeysKeepsTheFocusOnTheViewList) {
  TFocusStealingScreen* made = nullptr;
  RegisterFormClass("TQVFocusForm", [&made] {
    made = new TFocusStealingScreen();
    return std::unique_ptr<QDialog>(made);
  });
  AppOptionsFile->WriteString("TQVFocusForm", "Steps1", "Summary&0");
  AppOptionsFile->WriteString("TQVFocusForm", "Steps2", "Levies&2");
  Main->show();
  ShowActive(Main.get());
  ASSERT_TRUE(OpenAs("CLERK"));
  Main->LoadFormClassName("TQVFocusForm", false, false);
  ASSERT_NE(made, nullptr);
  Main->lbSteps->setFocus();
  // Starts on row 0, so one Down reaches "Levies&2". Moving the row does not switch the view, only
  // Return does, so exactly one click with index 2 is recorded.
  Main->lbSteps->setCurrentRow(0);
  QTest::keyClick(Main->lbSteps, Qt::Key_Down);
  QTest::keyClick(Main->lbSteps, Qt::Key_Return);
  ProcessEvents();
  EXPECT_EQ(made->Clicked, (std::vector<int>{2}));
  EXPECT_TRUE(Main->lbSteps->hasFocus()) << "the next view is one key away";

  // Without rows the view keeps the focus it took.
  made->List().Clear();
  // Up returns to "Summary&0", which adds the 0. The key still reaches the View list because the
  // focus was given back to it after the first pick.
  QTest::keyClick(Main->lbSteps, Qt::Key_Up);
  QTest::keyClick(Main->lbSteps, Qt::Key_Return);
  ProcessEvents();
  EXPECT_EQ(made->Clicked, (std::vector<int>{2, 0}));
  EXPECT_TRUE(made->Detail->hasFocus());
  Main->UnloadFormClass();
  UnregisterFormClass("TQVFocusForm");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVMainWindowTest, AChildFormOpenedAsAToolKeepsItsSizeAndAHostedOneFillsTheWorkspace) {
  RegisterFormClass("TQVSizedForm", [] { return std::unique_ptr<QDialog>(new TSizedChildForm()); });
  Main->resize(1200, 700);
  Main->show();
  ShowActive(Main.get());
  bool tool = false;
  QSize toolSize;
  // The flag and the size are copied while the tool is open, because the form need not exist any
  // more once LoadFormClassName returns. Rejecting the dialog ends the modal call.
  OnNextModal([&](QWidget* form) {
    tool = static_cast<TQORChildForm*>(form)->ShowAsToolWindow();
    toolSize = form->size();
    static_cast<QDialog*>(form)->reject();
  });
  // The second argument chooses between a tool window (true) and hosting in the workspace (false);
  // the same class is loaded both ways.
  Main->LoadFormClassName("TQVSizedForm", true, false);
  EXPECT_TRUE(tool);
  EXPECT_EQ(toolSize, QSize(300, 200));

  Main->LoadFormClassName("TQVSizedForm", false, false);
  auto* hosted = dynamic_cast<TQORChildForm*>(Main->HostedForm());
  ASSERT_NE(hosted, nullptr);
  EXPECT_FALSE(hosted->ShowAsToolWindow());
  EXPECT_EQ(hosted->size(), Main->FormPanel->contentsRect().size());
  Main->UnloadFormClass();
  UnregisterFormClass("TQVSizedForm");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

TEST_F(QVMainWindowTest, CheckForUpdatesAsksAnEditingScreenFirstButNeverTheOverview) {
  RegisterFormClass("TQVStepsForm", [] { return std::unique_ptr<QDialog>(new TStepsScreen()); });
  const std::string update = "All Mavrel applications should be closed before proceeding with the update.";
  // True if the latest message begins with the update text; rfind with position 0 can only match
  // at the start. With no message yet, the empty text gives false.
  const auto asked = [this, &update] {
    const std::string message = Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message;
    return message.rfind(update, 0) == 0;
  };
  // A task form in edit mode blocks the update check with a refusal. The same form in view mode
  // lets it through, and so does the overview even in edit mode.
  struct Case {
    const char* screen;
    int mode;
    bool updateAsked;
  } cases[] = {
      {"TQVStepsForm", TQORMainForm::ModeEdit, false},
      {"TQVStepsForm", TQORMainForm::ModeView, true},
      {"TVNSOverviewForm", TQORMainForm::ModeEdit, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " mode " + std::to_string(c.mode));
    // The mode left by the previous case has to be reset first, since a window in edit mode
    // refuses to open another task. The case's own mode is set only after its screen is hosted.
    Main->SetMode(TQORMainForm::ModeView);
    Main->LoadFormClassName(c.screen, false, false);
    Main->SetMode(c.mode);
    // "No" declines the update, so the test goes no further than the question; where the check is
    // refused, OK just dismisses the message.
    Dialogs.QueueMessageAnswer(c.updateAsked ? mrNo : mrOk);
    Main->HelpCheckForUpdatesActionExecute();
    EXPECT_EQ(asked(), c.updateAsked);
    if (!c.updateAsked) {
      EXPECT_EQ(Dialogs.Messages().back().Message,
                "Cannot open a new task when editing a record.  Please save or cancel your changes before closing "
                "the form");
    }
  }
  Main->SetMode(TQORMainForm::ModeView);
  Main->UnloadFormClass();
  UnregisterFormClass("TQVStepsForm");
}

TEST_F(QVMainWindowTest, TheFileEditAndHelpMenusStandInTheProgramsOrder) {
  // Export, Import, Administration and Maintenance are submenus and appear by title, the rest by
  // object name.
  EXPECT_EQ(MenuLayout(Main->FileMenu),
            (std::vector<std::string>{"FileNewAction", "FileOpenAction", "-", "FileCloseAction", "-", "Export",
                                      "Import", "Administration", "Maintenance", "-", "FileExitAction"}));
  EXPECT_EQ(MenuLayout(Main->HelpMenu),
            (std::vector<std::string>{"HelpTopicsAction", "QVHelpSupportMeetingAction", "-", "HelpWelcomeAction",
                                      "HelpHomePageAction", "-", "HelpAboutAction", "-", "HelpCheckForUpdatesAction"}))
      << "the tip of the day is hidden";
  EXPECT_FALSE(Main->findChild<QAction*>("EditUndoAction")->isVisible());

  // No support-meeting page in this installation: not there yet.
  Dialogs.QueueMessageAnswer(mrOk);
  Trigger("QVHelpSupportMeetingAction");
  EXPECT_EQ(Dialogs.Messages().back().Caption, "Not Implemented");
}

}  // namespace

namespace {

// A script runner that asks for an update check after its run.
class TUpdateCheckScriptRunner : public QDialog, public IQorRunSQLScriptWizard {
 public:
  // The two output flags tell the window what to do after the run: no restore, but an update
  // check. Nothing is shown and no script is run.
  bool ShowRunSQLScriptForm(bool& restore, bool& updateCheck) override {
    restore = false;
    updateCheck = true;
    return true;
  }
};

TEST_F(QVMainWindowTest, AScriptRunThatAsksForAnUpdateCheckClosesTheDatabaseAndChecks) {
  // A copy of the regular entry, taken before it is replaced, so that factory and permission check
  // can both be put back at the end.
  const TFormClassEntry shipped = RegisteredFormClass(RunSQLScriptClassName);
  RegisterFormClass(RunSQLScriptClassName, [] { return std::unique_ptr<QDialog>(new TUpdateCheckScriptRunner()); });
  ASSERT_TRUE(OpenAs("CLERK"));
  // Declines the update question that follows the script run; by then the database must already be
  // closed.
  Dialogs.QueueMessageAnswer(mrNo);
  Main->FileMaintRunSQLScriptActionExecute();
  EXPECT_FALSE(Main->DatabaseConnected());
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message.rfind("All Mavrel applications should be closed", 0), 0u);
  RegisterFormClass(RunSQLScriptClassName, shipped.Factory, shipped.Permits);
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

}  // namespace

namespace {

// The six side lists are drawn as links, as the mouse finds them: the item
// under the mouse bold with the hand cursor, the default cursor again once
// the mouse leaves; every list but the shortcuts underlined; the task,
// shortcut and View lists fill their selected item with the highlight. With
// no quick search loaded its panel shows "  Related Tasks:".
TEST_F(QVMainWindowTest, TheSideListsAreDrawnAsLinksAndTheQuickSearchPanelHasItsCaption) {
  ShowActive(Main.get());
  ASSERT_TRUE(OpenAs("CLERK"));
  ProcessEvents();
  // One row per list with its expected underline and highlight. Tools, for example, are underlined
  // but keep the plain list colour even when selected.
  const struct {
    QListWidget* list;
    bool underline;
    bool highlight;
  } lists[] = {{Main->lbTasks, true, true},  {Main->lbTaskShortCuts, false, true}, {Main->lbSteps, true, true},
               {Main->lbTools, true, false}, {Main->lbReports, true, false},       {Main->lbGraphs, true, false}};
  for (const auto& c : lists) {
    SCOPED_TRACE(c.list->objectName().toStdString());
    auto* links = dynamic_cast<TQorLinkListDelegate*>(c.list->itemDelegate());
    ASSERT_NE(links, nullptr);
    const QModelIndex first = c.list->model()->index(0, 0);
    EXPECT_EQ(links->ItemFont(first, c.list->font()).underline(), c.underline);
    const TQorSetControlColors colours;
    // The second argument says whether the item is selected. An unselected item has the list
    // colour in all six lists.
    EXPECT_EQ(links->ItemFill(first, true), c.highlight ? colours.HighlightColor : colours.ListBoxColor);
    EXPECT_EQ(links->ItemFill(first, false), colours.ListBoxColor);
  }
  // The mouse over the first task, then off the list.
  QListWidget* tasks = Main->lbTasks;
  auto* links = dynamic_cast<TQorLinkListDelegate*>(tasks->itemDelegate());
  const QPoint overFirst = tasks->visualItemRect(tasks->item(0)).center();
  // The item's rectangle is in viewport coordinates, so the mouse is moved over the viewport and
  // not over the list widget around it.
  QTest::mouseMove(tasks->viewport(), overFirst);
  ProcessEvents();
  EXPECT_EQ(links->HoverRow(), 0);
  EXPECT_TRUE(links->ItemFont(tasks->model()->index(0, 0), tasks->font()).bold());
  EXPECT_FALSE(links->ItemFont(tasks->model()->index(1, 0), tasks->font()).bold());
  EXPECT_EQ(tasks->viewport()->cursor().shape(), Qt::PointingHandCursor);
  // Moving onto another widget makes the mouse leave the list; a hover row of -1 then means that
  // no item is under it.
  QTest::mouseMove(Main->WorkspaceLabelGradient, Main->WorkspaceLabelGradient->rect().center());
  ProcessEvents();
  EXPECT_EQ(links->HoverRow(), -1);
  EXPECT_FALSE(links->ItemFont(tasks->model()->index(0, 0), tasks->font()).bold());
  EXPECT_EQ(tasks->viewport()->cursor().shape(), Qt::ArrowCursor);

  ASSERT_EQ(Main->HostedClassName(), "TVNSOverviewForm");
  EXPECT_EQ(Main->QuickSearchPanel->objectName(), "QuickSearchPanel");
  EXPECT_EQ(ToLatin1(Main->QuickSearchPanel->Caption()), "  Related Tasks:");
  EXPECT_TRUE(Main->QuickSearchPanel->isVisible());
  // The form panel has to stay hidden while no quick search is loaded, or it would lie over the
  // caption checked above.
  EXPECT_FALSE(Main->QuickSearchFormPanel->isVisible()) << "nothing covers the caption";
  EXPECT_TRUE(Main->QuickSearchPanel->isAncestorOf(Main->QuickSearchLabelGradient));
}

}  // namespace
