/*
 * Drives the main window through opening and creating a database, from the log-in and the schema
 * update to the caption, the commands and the user's options. Log-ins and message answers are
 * queued before an action is run, and the tests then compare the messages, errors and log-in
 * requests that were recorded. When a log-in is refused for want of an update, the next dialog is
 * posted to the event loop, so those tests must call ProcessEvents before they look for it. The
 * table "ran" collects a number from each script that has run, which shows what was executed and
 * how often.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include <QTreeWidget>
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "framework/screens/qor_main_form_report_sync.h"
#include "support/framework/screens/main_form_fixture.h"

#include "framework/screens/business_rollup_form.h"
#include "framework/screens/qor_main_form_dialogs.h"
#include "framework/screens/tool_windows.h"
#include "support/framework/screens/ui_test_support.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// Compared as a whole, with its carriage returns. The outdated database of the tests stands at
// revision 2, and one script takes it to 3.
const std::string MustLogInAsAdministrator =
    "Your data must be updated from revision 2 to revision 3 before it can be used within this "
    "application.\r\rYou must login as SYSDBA in order to update your data.";
// The product name of the test program's application object.
std::string Product() {
  return QApplication::applicationDisplayName().toStdString();
}

const std::string NoSecurityGroup =
    "Your user name has not been assigned to a Security Group.\rPlease contact your System Administrator.";

TEST_F(MainFormTest, WhoMayUseTheProgramGetsTheAliasInTheCaptionAndOthersAreClosedOut) {
  GivenUser("CLERK", "QV_ADMINS");
  GivenUser("NOBODY", "");
  struct Case {
    const char* user;
    bool opened;
    std::vector<std::string> messages;
  };
  // SYSDBA has to come first, since its log-in brings the database up to date and the other two
  // could not do that. The lower-case "clerk" shows that the case of a user name does not matter.
  const Case cases[] = {
      {"SYSDBA", true, {}},
      {"clerk", true, {}},
      {"NOBODY", false, {NoSecurityGroup}},
  };
  // The administrator brings the database up to date first.
  Dialogs.QueueMessageAnswer(mrYes);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.user);
    // Messages of earlier cases stay in the list, so the start of this case is noted for
    // NewMessages().
    FirstMessage = Dialogs.Messages().size();
    if (!test.messages.empty()) Dialogs.QueueMessageAnswer(mrOk);
    // Only one log-in is queued. When a refused user is asked again the queue is empty, which acts
    // as a cancel.
    Window->LogIns.push_back(LogIn(test.user));
    const size_t logInsBefore = Window->LogInAdministratorNames.size();
    Window->FileOpenActionExecute();
    EXPECT_EQ(Window->DatabaseConnected(), test.opened);
    // A refused user gets the log-in dialog back (here cancelled).
    EXPECT_EQ(Window->LogInAdministratorNames.size() - logInsBefore, test.opened ? 1u : 2u);
    EXPECT_EQ(Window->windowTitle().toStdString(), test.opened ? "localhost:TAX - " + Product() : Product());
    // SYSDBA is left out because the question about the update appears among its messages.
    if (std::string(test.user) != "SYSDBA") {
      EXPECT_EQ(NewMessages(), test.messages);
    }
    EXPECT_EQ(Window->Action("FileCloseAction")->isEnabled(), test.opened);
    // Restoring needs a closed database, so it is offered exactly when closing is not.
    EXPECT_EQ(Window->Action("FileMaintRestoreAction")->isEnabled(), !test.opened);
    // Run for the refused user too, where nothing is open and the caption must stay as it is.
    Window->FileCloseActionExecute();
    EXPECT_EQ(Window->windowTitle().toStdString(), Product());
  }
  // Each script ran once, although the database was opened twice.
  EXPECT_EQ(Column("select n from ran order by n"), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(HandledErrors.empty());
  // The database opened last is remembered.
  EXPECT_EQ(UserOptionsFile->ReadString("Startup", "LastOpenDataBase", ""), DatabasePath);
}

TEST_F(MainFormTest, AnOutdatedDatabaseIsUpdatedOnlyByTheAdministratorWithProgressShown) {
  GivenOutdatedDatabase();
  GivenUser("CLERK", "QV_STAFF");
  // A clerk is told to log in as the administrator; the log-in dialog comes
  // back with the administrator's name.
  Dialogs.QueueMessageAnswer(mrOk);
  Window->LogIns.push_back(LogIn("CLERK"));
  Window->FileOpenActionExecute();
  EXPECT_FALSE(Window->DatabaseConnected());
  EXPECT_EQ(NewMessages(), std::vector<std::string>{MustLogInAsAdministrator});
  // Only the first request has been made so far. The one that asks for the administrator still
  // waits in the event loop.
  EXPECT_EQ(Window->LogInAdministratorNames, std::vector<bool>{false});
  // The administrator answers the question; the progress window shows the
  // revisions while the script runs.
  Window->LogIns.push_back(LogIn("SYSDBA"));
  Dialogs.QueueMessageAnswer(mrYes);
  // No progress window gives -1, so this value would remain if the window were never found.
  int progressMaximum = -1;
  QTimer watch;
  // A timer with interval 0 fires whenever the event loop gets a turn, so it can look at the
  // progress window while the update runs. Once the window is gone the search finds nothing and
  // the last maximum is kept.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* progress = Window->findChild<TQorProgressForm*>("SchemaProgressForm"))
      progressMaximum = progress->ProgressBar->maximum();
  });
  watch.start(0);
  ProcessEvents();
  watch.stop();
  // The second request carries true, which asks for the administrator's name.
  EXPECT_EQ(Window->LogInAdministratorNames, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Window->DatabaseConnected());
  // Going from revision 2 to 3 is one step, so the bar's maximum is 1.
  EXPECT_EQ(progressMaximum, 1);
  // The progress window must be gone when the update ends.
  EXPECT_EQ(Window->findChild<TQorProgressForm*>("SchemaProgressForm"), nullptr);
  EXPECT_EQ(Column("select n from ran order by n"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(HandledErrors.empty());
}

TEST_F(MainFormTest, ASecurityAdministratorIsToldToLogInAsSysdbaToUpdate) {
  GivenOutdatedDatabase();
  // The right to administer security is given through the group. "update or insert" also works if
  // the fixture has already made these rows, where a plain insert could fail on a duplicate.
  Execute({"update or insert into sy_ath_groups values ('SY_ADMINS', 'Security Administrators')",
           "update or insert into sy_ath_groups_rights values ('SY_ADMINS', 'sy_admin_auth')"});
  GivenUser("SECADMIN", "SY_ADMINS");
  Dialogs.QueueMessageAnswer(mrOk);
  Window->LogIns.push_back(LogIn("SECADMIN"));
  Window->FileOpenActionExecute();
  EXPECT_FALSE(Window->DatabaseConnected());
  // Administering security is not enough to update: the message is the same one a clerk gets.
  EXPECT_EQ(NewMessages(), std::vector<std::string>{MustLogInAsAdministrator});
  // The log-in comes back with SYSDBA's name; logged in so, the update runs.
  Window->LogIns.push_back(LogIn("SYSDBA"));
  Dialogs.QueueMessageAnswer(mrYes);
  ProcessEvents();
  EXPECT_EQ(Window->LogInAdministratorNames, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Window->DatabaseConnected());
  EXPECT_EQ(Column("select n from ran order by n"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(MainFormTest, HoldingShiftCtrlAndAltSkipsTheScriptsForTheAdministratorOnly) {
  GivenOutdatedDatabase();
  GivenUser("CLERK", "QV_ADMINS");
  // Stands in for the three held keys and stays set for both log-ins, so the different outcomes
  // come from the user alone.
  Window->BypassKeys = true;
  Dialogs.QueueMessageAnswer(mrOk);
  Window->LogIns.push_back(LogIn("CLERK"));
  Window->FileOpenActionExecute();
  EXPECT_FALSE(Window->DatabaseConnected());
  EXPECT_EQ(NewMessages(), std::vector<std::string>{MustLogInAsAdministrator});
  ProcessEvents();  // the log-in dialog returns and is cancelled

  Window->LogIns.push_back(LogIn("SYSDBA"));
  Window->FileOpenActionExecute();
  EXPECT_TRUE(Window->DatabaseConnected());
  // This is still the clerk's message. The administrator was asked nothing, which is why no answer
  // was queued.
  EXPECT_EQ(NewMessages().size(), 1u);
  // There is no 3, so the database was opened without its update.
  EXPECT_EQ(Column("select n from ran order by n"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(MainFormTest, ADatabaseErrorIsShownAndTheLogInDialogReturnsUntilCancelled) {
  const std::string notADatabase = DataFolder() + "not_a_database.fdb";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // database engine tries to open the file.
  std::ofstream(notADatabase) << "plain text";
  TStringList broken = LogIn("SYSDBA");
  broken.SetValue("DATABASENAME", "localhost:" + notADatabase);
  // The first log-in names the plain text file, and the empty list after it acts as the cancel
  // that ends the repeated asking.
  Window->LogIns = {broken, TStringList()};
  Window->FileOpenActionExecute();
  EXPECT_FALSE(Window->DatabaseConnected());
  EXPECT_EQ(Window->LogInAdministratorNames.size(), 2u);
  ASSERT_EQ(HandledErrors.size(), 1u);
  EXPECT_NE(HandledErrors[0].find("not_a_database.fdb"), std::string::npos) << HandledErrors[0];
  // After the cancel no parameters of the failed attempt are left behind.
  EXPECT_EQ(Window->ConnectionParams().Count(), 0);
}

// A new user on a computer without databases: the log-in names none, or one
// whose file is gone. The program says what to do, not the engine's error.
TEST_F(MainFormTest, ALogInWithoutADatabaseToOpenSaysToUseFileNewOrOpen) {
  struct Case {
    const char* name;
    std::string databaseName;
    const char* told;
  };
  const Case cases[] = {
      {"no database picked", "", "There is no database to open yet."},
      {"file gone", "localhost:" + DataFolder() + "gone.fdb", "The database \"TAX\" is not at "},
  };
  for (const Case& c : cases) {
    const std::size_t before = Dialogs.Messages().size();
    // All cases use the same window and dialogs, so what the case before recorded is cleared, or
    // counted from a noted start.
    HandledErrors.clear();
    Window->LogInAdministratorNames.clear();
    TStringList params = LogIn("SYSDBA");
    params.SetValue("DATABASENAME", c.databaseName);
    // The cancel is queued in case the dialog comes back. The count of one request below shows
    // that it does not, unlike after a database error.
    Window->LogIns = {params, TStringList()};
    Dialogs.QueueMessageAnswer(mrOk);
    Window->FileOpenActionExecute();
    EXPECT_FALSE(Window->DatabaseConnected()) << c.name;
    EXPECT_TRUE(HandledErrors.empty()) << c.name << ": " << (HandledErrors.empty() ? "" : HandledErrors[0]);
    EXPECT_EQ(Window->LogInAdministratorNames.size(), 1u) << c.name;
    ASSERT_EQ(Dialogs.Messages().size(), before + 1) << c.name;
    const std::string& message = Dialogs.Messages().back().Message;
    // Only the start is compared, since the text that follows may contain a path.
    EXPECT_EQ(message.rfind(c.told, 0), 0u) << message;
    EXPECT_NE(message.find("File > New"), std::string::npos) << message;
    EXPECT_NE(message.find("File > Open"), std::string::npos) << message;
  }
}

TEST_F(MainFormTest, TheCommandsFollowTheAppOptionFile) {
  AppOptionsFile->WriteBool("Internet", "DisableUpdates", true);
  AppOptionsFile->WriteString("URLs", "Home", "https://example.org/tax");
  AppOptionsFile->WriteString("General", "WelcomeFormClass", "TQorWelcome3Form");
  // The options are written before this window is built, because it reads them while being set up.
  // The fixture's own window was built earlier and serves as the comparison without them.
  TScriptedMainWindow window;
  EXPECT_FALSE(window.Action("HelpCheckForUpdatesAction")->isVisible());
  EXPECT_TRUE(window.Action("HelpHomePageAction")->isEnabled());
  EXPECT_TRUE(window.Action("HelpWelcomeAction")->isEnabled());
  // No class is set for the new database form here, so this is the built-in name.
  EXPECT_EQ(window.FileNewFormClassLabel->text(), "TQORNewDatabaseForm");
  EXPECT_EQ(window.Action("FileNewAction")->text().toStdString(), "Create a &New " + Product() + "...");
  EXPECT_EQ(window.Action("FileCloseAction")->statusTip().toStdString(),
            "Close the currently open " + Product() + " database");
  // Shown where the installation allows updates.
  EXPECT_TRUE(Window->Action("HelpCheckForUpdatesAction")->isVisible());
  EXPECT_FALSE(Window->Action("HelpHomePageAction")->isEnabled());
  EXPECT_FALSE(Window->Action("HelpWelcomeAction")->isEnabled());

  // Without a registered class, a command says it is not there yet.
  Dialogs.QueueMessageAnswer(mrOk);
  // The form behind this command has no registered class in this program, so a message naming the
  // entry takes the place of a window.
  window.FileAdminSystemEventEntriesActionExecute();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_NE(Dialogs.Messages()[0].Message.find("System Event Entries"), std::string::npos);
}

TEST_F(MainFormTest, TheRefusedUpdateEventAsksForTheAdministratorUnlessItsParameterIsOne) {
  // Zero asks for the administrator and 1 does not, so the flag passed on is the reverse of the
  // parameter.
  for (const auto& [parameter, administrator] : {std::pair{0, true}, std::pair{1, false}}) {
    Window->LogInAdministratorNames.clear();
    Window->PostSchemaUpdateRefused(parameter);
    // The event is only posted, so nothing has been asked until the loop runs.
    ProcessEvents();
    EXPECT_EQ(Window->LogInAdministratorNames, std::vector<bool>{administrator}) << parameter;
  }
}

TEST_F(MainFormTest, EachOpenGivesTheUserTheInstallationsReportSectionsThatTheUserLeftEmpty) {
  GivenUser("CLERK", "QV_ADMINS");
  TQorMetadataINIFile& app = AppINIOptionsService->GetINI();
  app.WriteString("TQVTaxBillViewForm", "Reports1", "Tax Bill");
  app.WriteString("TQVTaxBillViewForm", "Reports2", "Bill Summary");
  app.WriteString("Parcels", "Reports1", "Parcel List");
  app.WriteString("Parcels", "Reports2", "Parcel Owners");
  // This section is not one that the program copies, and must stay out of the user's file.
  app.WriteString("Other Section", "Reports1", "Not Copied");
  app.UpdateFile();
  UserINIOptionsService->SetUserName("CLERK");
  // One entry is enough to make the section count as filled. CLERK has Reports2 alone and must not
  // be given Reports1 as well.
  UserINIOptionsService->GetINI().WriteString("Parcels", "Reports2", "Parcel Owners");
  UserINIOptionsService->GetINI().UpdateFile();

  Dialogs.QueueMessageAnswer(mrYes);
  // The first open is SYSDBA's, which uses the queued yes to update the database. The second is
  // CLERK's, whose options are then examined.
  for (int open = 1; open <= 2; ++open) {
    SCOPED_TRACE(open);
    Window->LogIns.push_back(LogIn(open == 1 ? "SYSDBA" : "CLERK"));
    Window->FileOpenActionExecute();
    ASSERT_TRUE(Window->DatabaseConnected());
    Window->FileCloseActionExecute();
  }
  // The user is named again here, so the check does not depend on whose file the last open or
  // close left selected.
  UserINIOptionsService->SetUserName("CLERK");
  TQorMetadataINIFile& user = UserINIOptionsService->GetINI();
  TStringList lines;
  user.ReadSectionValues("TQVTaxBillViewForm", lines);
  EXPECT_EQ(lines.Text(), "Reports1=Tax Bill\r\nReports2=Bill Summary\r\n");
  user.ReadSectionValues("Parcels", lines);
  // Copying goes by whole sections, not by entries: the missing Reports1 was not filled in.
  EXPECT_EQ(lines.Text(), "Reports2=Parcel Owners\r\n");
  user.ReadSectionValues("Other Section", lines);
  EXPECT_EQ(lines.Count(), 0);

  // A section the user emptied comes back at the next open.
  user.EraseSection("TQVTaxBillViewForm");
  user.UpdateFile();
  Window->LogIns.push_back(LogIn("CLERK"));
  Window->FileOpenActionExecute();
  // The file is fetched again after the open rather than read through the reference taken before
  // it.
  UserINIOptionsService->GetINI().ReadSectionValues("TQVTaxBillViewForm", lines);
  EXPECT_EQ(lines.Count(), 2);
}

TEST(ReportSyncSectionsTest, EachProgramNamesItsSectionsAndAnyOtherCodeNone) {
  TVNSMavrelMetadataSyncAppUserOptions sync;
  struct Case {
    const char* code;
    int position;  // 1 to 20
    const char* name;
  };
  const Case cases[] = {
      {"QV", 1, "TQOROverViewForm"}, {"QV", 6, ""},           {"QV", 11, "Tax Bills"}, {"QV", 12, ""},
      {"JX", 4, "TJXMTBViewForm"},   {"WG", 12, "Tax Bills"}, {"XX", 1, ""},
  };
  // One object serves all cases, so the names have to follow the code it was given last. Position
  // 12 is empty for QV but "Tax Bills" for WG.
  for (const Case& test : cases) {
    sync.AppCode = test.code;
    sync.SaveSectionNames();
    // Positions count from 1 in the table and from 0 in the array.
    EXPECT_EQ(sync.SectionNames[test.position - 1], test.name) << test.code << " " << test.position;
  }
}

}  // namespace

namespace {

// A wizard that is finished at once and names the test's database.
class TFinishedWizard : public QDialog, public IQorNewDatabaseWizard {
 public:
  explicit TFinishedWizard(TStringList params) : FParams(std::move(params)) {}
  // Finished the first time; shown again after a failed step, cancelled.
  int exec() override {
    ++Shows;
    // Accepted on the first showing, rejected on later ones. Without the rejection a step that
    // keeps failing would bring the wizard back without end.
    return ++FShown == 1 ? QDialog::Accepted : QDialog::Rejected;
  }
  void SelectCreateNew() override { ++CreateNewSelected; }
  // Reports success even when the list is empty, so the caller has to look at the parameters to
  // learn whether a database was named.
  bool OpenData(TStringList& params) override {
    params = FParams;
    return true;
  }
  void SaveUsers() override { ++UsersSaved; }

  // The window creates the wizard itself and the test never holds it, so the counts are static.
  // They carry over from one test to the next.
  static inline int CreateNewSelected = 0;
  static inline int UsersSaved = 0;
  static inline int Shows = 0;

 private:
  TStringList FParams;
  int FShown = 0;
};

TEST_F(MainFormTest, FileNewUpdatesWithoutAskingRunsTheProgramsOwnFileNewScriptOnceThenAsksForTheLogIn) {
  GivenOutdatedDatabase();
  Scripts.Write("on_filenew.sql", "insert into ran values (99)#\n");
  // A script of that name in the current folder is not the program's.
  const std::filesystem::path folder = std::filesystem::current_path();
  // The current folder is changed so that it holds a script of the same name. If that one were
  // run, 77 would appear in the table.
  std::filesystem::current_path(DataFolder());
  std::ofstream(DataFolder() + "on_filenew.sql") << "insert into ran values (77)#\n";
  const TFormClassRegistration wizard("TFinishedWizard",
                                      [this] { return std::make_unique<TFinishedWizard>(LogIn("SYSDBA")); });
  // The window finds the wizard through the class name in this label, which must equal the
  // registered name.
  Window->FileNewFormClassLabel->setText("TFinishedWizard");
  Window->FileNewActionExecute();
  // Put back before the checks, because the current folder belongs to the whole process and later
  // tests would see the change.
  std::filesystem::current_path(folder);

  // An outdated database normally brings up a question. None appears here, and no answer was
  // queued.
  EXPECT_TRUE(NewMessages().empty());
  EXPECT_EQ(TFinishedWizard::CreateNewSelected, 1);
  EXPECT_EQ(TFinishedWizard::UsersSaved, 1);
  EXPECT_EQ(TFinishedWizard::Shows, 1) << "made: the wizard is not shown again";
  // The 3 comes from the update and the 99 from the program's own script, once each. There is no
  // 77.
  EXPECT_EQ(Column("select n from ran order by n"), (std::vector<std::string>{"1", "2", "3", "99"}));
  // The database is closed and the log-in dialog follows.
  EXPECT_FALSE(Window->DatabaseConnected());
  EXPECT_EQ(Window->LogInAdministratorNames, std::vector<bool>{false});
  EXPECT_TRUE(Window->OpenedByUser);
  EXPECT_TRUE(HandledErrors.empty());
}

TEST_F(MainFormTest, TheEditCommandsWorkOnTheFocusedEditBox) {
  auto* edit = new QLineEdit(Window->ClientPanel);
  // The commands look for the box that has the focus, which needs an active window.
  ShowActive(Window.get());
  edit->setFocus();
  QTest::keyClicks(edit, "Parcel 12");
  Window->EditSelectAllActionExecute();
  Window->EditCutActionExecute();
  EXPECT_EQ(edit->text(), "");
  Window->EditPasteActionExecute();
  // Pasted twice so that the undo can be seen to take back one paste and not both.
  Window->EditPasteActionExecute();
  EXPECT_EQ(edit->text(), "Parcel 12Parcel 12");
  Window->EditUndoActionExecute();
  EXPECT_EQ(edit->text(), "Parcel 12");
  // Undo goes back a single step: the typing, the cut and the first paste came earlier, yet
  // nothing more can be undone.
  EXPECT_FALSE(edit->isUndoAvailable());
  edit->setReadOnly(true);
  Window->EditSelectAllActionExecute();
  // Everything is selected, but a read-only box must keep its text.
  Window->EditDeleteActionExecute();
  EXPECT_EQ(edit->text(), "Parcel 12");
}

}  // namespace

namespace {

TEST_F(MainFormTest, TheWindowIsItsTaskFormsContextForTheEditMode) {
  // The call returns the context it replaces, so the current one can be read only by setting
  // another. It is put back at once.
  IQORBusinessRollupFormContext* context = SetBusinessRollupFormContext(nullptr);
  SetBusinessRollupFormContext(context);
  ASSERT_NE(context, nullptr);
  context->SetMode(TQORMainForm::ModeInsert);
  EXPECT_EQ(Window->GetMode(), TQORMainForm::ModeInsert);
  // A window that goes away must withdraw itself as the context, or its task forms would be left
  // with a dangling pointer.
  Window.reset();
  EXPECT_EQ(SetBusinessRollupFormContext(nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(MainFormTest, TheWelcomeDialogLeadsToFileNewOrFileOpen) {
  // The empty list means that this wizard finishes without naming a database.
  const TFormClassRegistration wizard("TFinishedWizard", [] { return std::make_unique<TFinishedWizard>(TStringList()); });
  Window->WelcomeFormClassLabel->setText("TQorWelcome3Form");
  Window->FileNewFormClassLabel->setText("TFinishedWizard");
  for (const char* choice : {"OpenExistingRadioButton", "CreateNewRadioButton"}) {
    SCOPED_TRACE(choice);
    // The counts run on from earlier tests, so only the change during this pass is compared.
    const int saved = TFinishedWizard::UsersSaved;
    const int selected = TFinishedWizard::CreateNewSelected;
    const int shows = TFinishedWizard::Shows;
    Window->LogInAdministratorNames.clear();
    // Set up before the dialog opens, since HelpWelcomeActionExecute waits until it is closed.
    OnNextModal([choice](QWidget* dialog) {
      dialog->findChild<QRadioButton*>(choice)->setChecked(true);
      dialog->findChild<QPushButton*>("FinishButton")->click();
    });
    Window->HelpWelcomeActionExecute();
    const bool createNew = std::string(choice) == "CreateNewRadioButton";
    EXPECT_EQ(TFinishedWizard::CreateNewSelected, selected + (createNew ? 1 : 0));
    // The wizard named no database: nothing is opened or saved, and the
    // wizard comes back until it is cancelled.
    EXPECT_EQ(TFinishedWizard::UsersSaved, saved);
    // Creating shows the wizard twice: accepted without a database, then cancelled. Opening an
    // existing database does not show it at all.
    EXPECT_EQ(TFinishedWizard::Shows, shows + (createNew ? 2 : 0));
    // Both ways end at the log-in dialog, once each.
    EXPECT_EQ(Window->LogInAdministratorNames.size(), 1u);
  }
}

}  // namespace
