/*
 * Drives the backup and restore dialogs against a test database, while a scripted service answers
 * the messages and log-in questions that would otherwise wait for a person. A click on OK starts
 * work that goes on after the click returns, so the tests run the event loop until the dialog
 * hides itself. Then they read the recorded messages, the archive list and the files on disk.
 * Answers have to be queued before the click that leads to them, in the order in which they are
 * asked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/security/administrator_log_in.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/layout/layout_faults.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/metadata/metadata_backup_form.h"
#include "ui/widgets/metadata/metadata_restore_form.h"

namespace {

// Gives each test a TAX2010 database with an empty PARCELS table, a schema revision and two users'
// rights. The base class is set up first and torn down last, so this fixture works inside what it
// provides.
class ArchiveDialogsTest : public MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    AssignLocalDefaults();
    DbAliasService->CreateDatabase("TAX2010");
    db::Database database;
    db::testing::UseTestDatabase(database, DbAliasService->AliasPath("TAX2010"));
    database.Connect();
    database.ExecuteImmediate("create table PARCELS (PARCELNO varchar(20))");
    // A restore replaces only a database of the same schema.
    database.ExecuteImmediate("create table SY_SCH_REVISIONS (REVISION_NAME varchar(50), REVISION_VALUE integer)");
    database.ExecuteImmediate("insert into SY_SCH_REVISIONS values ('TAX', 1)");
    // Who holds which right: BOSS the security administration, CLERK none.
    database.ExecuteImmediate("create table SY_ATH_USER_RIGHTS (USER_CODE varchar(31), RIGHT_CODE varchar(30))");
    database.ExecuteImmediate("insert into SY_ATH_USER_RIGHTS values ('boss', 'sy_admin_auth')");
    // The clerk holds a right, but not the one a restore asks for. A refusal of CLERK is thus
    // about the right itself, while NOBODY in the tests has no row at all.
    database.ExecuteImmediate("insert into SY_ATH_USER_RIGHTS values ('clerk', 'qv_cashier')");
    // Lets a log-in other than the table's owner read the rights.
    database.ExecuteImmediate("grant select on SY_ATH_USER_RIGHTS to public");
    // Leaves no connection of the fixture's open on the database that the tests back up and
    // replace.
    database.Disconnect();
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    MetadataTest::TearDown();
  }

  // Runs the event loop until Done answers true (at most two minutes).
  static bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // What the dialogs do after a click reaches them through the event loop, so merely sleeping
    // here would never see them finish. The short sleep keeps the wait from taking a whole
    // processor.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asks once more, so a condition met just at the deadline still counts.
    return done();
  }

  // Shows the Backup dialog for TAX2010 and answers its location edit once
  // the dialog has filled it (nullptr when it never does).
  static QLineEdit* ShowBackupOfTax2010(TQorMavrelMetadataBackupForm& backup) {
    // The names go in before show(), and the location edit fills while the event loop runs.
    backup.AliasName = "TAX2010";
    backup.ServerName = "<local>";
    backup.show();
    auto* location = Find<QLineEdit>(&backup, "BackupLocationEdit");
    return RunUntil([&] { return !location->text().isEmpty(); }) ? location : nullptr;
  }

  // Looks through all descendants by object name and answers nullptr when none has both the name
  // and the class. The default of QWidget accepts any control, which suits checks of mere presence
  // or enabling.
  template <class Control = QWidget>
  static Control* Find(QWidget* form, const char* name) {
    return form->findChild<Control*>(name);
  }

  // Keeps the messages and input queries of the whole test, so the counts and indexes below run on
  // from one dialog to the next.
  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

// The forms are made from their class names as text, so a form missing from that lookup fails
// here, as does a renamed control.
TEST_F(ArchiveDialogsTest, TheDialogsHaveTheirNamedControlsAndOpenByClassName) {
  struct Case {
    const char* className;
    const char* caption;
    std::vector<const char*> controls;
  };
  const Case cases[] = {
      {"TQorMavrelMetadataBackupForm",
       "Backup",
       {"lblMavrel", "Label1", "BackupCommentEdit", "AliasBackupLabel", "FileLocationLabel", "Label2",
        "BackupLocationEdit", "ProgressGradient", "OKButton", "CancelButton", "pnlBottomGradient"}},
      {"TQorMavrelMetadataRestoreForm",
       "Restore",
       {"ServerLabel", "ServersComboBox", "ServerBrowseButton", "Label1", "IbGdbListBox", "Label2", "IbArchivesListBox",
        "CommentLabel", "Label3", "ProgressGradient", "OKButton", "CancelButton", "pnlBottomGradient", "lblMavrel"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.className);
    std::unique_ptr<QDialog> form = CreateFormOfClass(test.className);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), test.caption);
    for (const char* name : test.controls) EXPECT_NE(Find(form.get(), name), nullptr) << name;
  }
  // A name that is not known gives a null pointer, which callers can test for.
  EXPECT_EQ(CreateFormOfClass("TQorNoSuchForm"), nullptr);
}

// One continuous story whose steps depend on each other: a backup, a row added after it, three
// log-ins that must not start a restore, and the restore that takes the row away again.
TEST_F(ArchiveDialogsTest, ABackupThenARestoreRunWithTheirControlsDisabled) {
  TQorMavrelMetadataBackupForm backup;
  backup.AliasName = "TAX2010";
  backup.ServerName = "<local>";
  // The comment is filled in already before the dialog is shown.
  EXPECT_TRUE(Find<QLineEdit>(&backup, "BackupCommentEdit")->text().startsWith("Backed up on "));
  backup.show();
  auto* location = Find<QLineEdit>(&backup, "BackupLocationEdit");
  ASSERT_TRUE(RunUntil([&] { return !location->text().isEmpty(); }));
  EXPECT_TRUE(location->text().contains(QString::fromStdString(DataFolder() + "archives/TAX2010-")));
  EXPECT_EQ(Find<QLabel>(&backup, "AliasBackupLabel")->text(), "A backup of 'TAX2010' at:");
  EXPECT_EQ(Find<QLabel>(&backup, "FileLocationLabel")->text().toStdString(), DataFolder() + "TAX2010.fdb");

  // Answers the closing message, which appears only when the backup ends, during RunUntil.
  Dialogs.QueueMessageAnswer(mrOk);
  Find<QPushButton>(&backup, "OKButton")->click();
  // No events are processed between the click and these checks, so the dialog is still seen at
  // work, however quick the backup is.
  for (const char* name : {"OKButton", "CancelButton", "BackupCommentEdit", "BackupLocationEdit"})
    EXPECT_FALSE(Find(&backup, name)->isEnabled()) << name;
  EXPECT_TRUE(Find<TQorWaitingGradient>(&backup, "ProgressGradient")->Running());
  backup.reject();  // refused while the thread runs
  EXPECT_TRUE(backup.isVisible());
  ASSERT_TRUE(RunUntil([&] { return !backup.isVisible(); }));
  EXPECT_EQ(backup.result(), mrOk);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, BackupFinishedMessage);
  EXPECT_EQ(DbArchiveService->Archives().Count(), 1);

  TQorMavrelMetadataRestoreForm restore;
  restore.show();
  auto* aliases = Find<QListWidget>(&restore, "IbGdbListBox");
  auto* archives = Find<QListWidget>(&restore, "IbArchivesListBox");
  auto* ok = Find<QPushButton>(&restore, "OKButton");
  ASSERT_EQ(aliases->count(), 1);
  EXPECT_EQ(aliases->currentItem()->text(), "TAX2010");
  ASSERT_EQ(archives->count(), 1);
  // The comment typed into the backup has travelled with the archive and shows for the one that is
  // selected.
  EXPECT_EQ(Find<QLabel>(&restore, "CommentLabel")->text(), Find<QLineEdit>(&backup, "BackupCommentEdit")->text());
  EXPECT_TRUE(ok->isEnabled());
  archives->setCurrentItem(nullptr);
  // Called directly, so the state of OK follows the selection without a turn of the event loop.
  // With no archive chosen there is nothing to restore.
  restore.FormUpdateUIAction();
  EXPECT_FALSE(ok->isEnabled());
  archives->setCurrentRow(0);
  restore.FormUpdateUIAction();

  // Over the database that is there: the log-in of its security
  // administrator first; without it nothing is touched.
  const auto parcelsAfterTheBackup = [this](bool add) {
    db::Database database;
    db::testing::UseTestDatabase(database, DbAliasService->AliasPath("TAX2010"));
    database.Connect();
    if (add) database.ExecuteImmediate("insert into PARCELS values ('after the backup')");
    // The count only reads, so its transaction is rolled back. Disconnecting before the return
    // matters more, as a restore is about to replace this database.
    db::Transaction transaction(database);
    transaction.Start();
    db::Statement count(database, "select count(*) from PARCELS", &transaction);
    count.Execute();
    const int rows = count.Fields(0).AsInteger();
    count.Close();
    transaction.Rollback();
    database.Disconnect();
    return rows;
  };
  // This row is the marker for the rest of the test: a count of 1 means the present database still
  // stands, 0 that the backup, made before the row, has taken its place.
  ASSERT_EQ(parcelsAfterTheBackup(true), 1);
  struct LogIn {
    const char* Name;
    // False stands for a question that is cancelled. PasswordGiven counts only when UserGiven is
    // true, since a cancelled name ends the log-in before the password is asked.
    bool UserGiven, PasswordGiven;
    const char* User;
    const char* Message;  // "" for none
  };
  const LogIn refused[] = {
      {"cancelled", false, false, "", ""},
      {"a clerk", true, true, "CLERK", RestoreNeedsAdministratorMessage},
      {"an unknown user", true, true, "NOBODY", RestoreNeedsAdministratorMessage},
  };
  for (const LogIn& logIn : refused) {
    SCOPED_TRACE(logIn.Name);
    const std::size_t messages = Dialogs.Messages().size();
    Dialogs.QueueInputQueryAnswer(logIn.UserGiven, logIn.User);
    // Queued only when the name was given; an answer left over would be taken by the next log-in's
    // first question.
    if (logIn.UserGiven) Dialogs.QueueInputQueryAnswer(logIn.PasswordGiven, "secret");
    if (logIn.Message[0]) Dialogs.QueueMessageAnswer(mrOk);
    ok->click();
    EXPECT_EQ(Dialogs.Messages().size(), messages + (logIn.Message[0] ? 1 : 0));
    if (logIn.Message[0]) {
      EXPECT_EQ(Dialogs.Messages().back().Message, logIn.Message);
    }
    // A running restore disables OK, so an enabled button tells that none began.
    EXPECT_TRUE(ok->isEnabled()) << "no restore started";
  }
  EXPECT_EQ(parcelsAfterTheBackup(false), 1) << "the database is as it was";
  // One question for the cancelled log-in and two for each of the others: 1 + 2 + 2 = 5. Index 0
  // is the cancelled name, 1 the clerk's name and 2 the clerk's password.
  ASSERT_EQ(Dialogs.InputQueries().size(), 5u);
  EXPECT_EQ(Dialogs.InputQueries()[0].Caption, AdministratorLogInCaption);
  EXPECT_TRUE(Dialogs.InputQueries()[2].Masked) << "the password";

  // Name, password, then the closing message, in the order the dialog asks for them.
  Dialogs.QueueInputQueryAnswer(true, "boss");
  Dialogs.QueueInputQueryAnswer(true, "secret");
  Dialogs.QueueMessageAnswer(mrOk);
  ok->click();
  for (const char* name :
       {"OKButton", "CancelButton", "ServersComboBox", "ServerBrowseButton", "IbGdbListBox", "IbArchivesListBox"})
    EXPECT_FALSE(Find(&restore, name)->isEnabled()) << name;
  ASSERT_TRUE(RunUntil([&] { return !restore.isVisible(); }));
  // One message from the backup, two from the refused log-ins and one from this restore, so the
  // last has index 3.
  ASSERT_EQ(Dialogs.Messages().size(), 4u);
  // The closing words say where the restored database is and under which
  // name the database it replaced is kept.
  const std::string& words = Dialogs.Messages()[3].Message;
  // rfind with position 0 can match only at the start, so a result of 0 means the message begins
  // with this text.
  EXPECT_EQ(words.rfind(std::string(RestoreFinishedMessage) + "  The database 'TAX2010' is the restored " +
                            DataFolder() + "TAX2010.fdb.  The database it replaced is kept as ",
                        0),
            0u)
      << words;
  const std::size_t kept = words.find("kept as ");
  ASSERT_NE(kept, std::string::npos) << words;
  ASSERT_EQ(words.back(), '.');
  // Cuts the path out between "kept as " (8 characters) and the closing full stop. For "kept as
  // /a/b." the size is 13 and kept is 0, so 13 - 0 - 9 = 4 characters from index 8 give "/a/b".
  EXPECT_TRUE(std::filesystem::exists(words.substr(kept + 8, words.size() - kept - 9))) << words;
  EXPECT_TRUE(std::filesystem::exists(DataFolder() + "TAX2010.fdb"));
  // The marker row is gone.
  EXPECT_EQ(parcelsAfterTheBackup(false), 0) << "the backup's database";
}

// A restore that fails (its backup file gone) says so and never that it
// finished; the database stays.
TEST_F(ArchiveDialogsTest, AFailedRestoreDoesNotSayItFinished) {
  {
    // The block ends the backup dialog before the restore dialog opens.
    TQorMavrelMetadataBackupForm backup;
    QLineEdit* location = ShowBackupOfTax2010(backup);
    ASSERT_NE(location, nullptr);
    Dialogs.QueueMessageAnswer(mrOk);
    Find<QPushButton>(&backup, "OKButton")->click();
    ASSERT_TRUE(RunUntil([&] { return !backup.isVisible(); }));
    ASSERT_EQ(DbArchiveService->Archives().Count(), 1);
    // Only the file goes; the archive stays listed, so the restore can still be chosen and fails
    // once it runs.
    std::filesystem::remove(location->text().toStdString());
  }
  TQorMavrelMetadataRestoreForm restore;
  restore.show();
  ASSERT_EQ(Find<QListWidget>(&restore, "IbArchivesListBox")->count(), 1);
  const std::size_t messages = Dialogs.Messages().size();
  Dialogs.QueueInputQueryAnswer(true, "boss");
  Dialogs.QueueInputQueryAnswer(true, "secret");
  Dialogs.QueueMessageAnswer(mrOk);
  Find<QPushButton>(&restore, "OKButton")->click();
  // The dialog closes after a failure too, so the outcome has to be read from the message.
  ASSERT_TRUE(RunUntil([&] { return !restore.isVisible(); }));
  ASSERT_EQ(Dialogs.Messages().size(), messages + 1);
  const std::string& words = Dialogs.Messages().back().Message;
  EXPECT_EQ(words.find("finished"), std::string::npos) << words;
  EXPECT_EQ(words.find("restored"), std::string::npos) << words;
  EXPECT_EQ(Dialogs.Messages().back().DialogType, mtError) << words;
  EXPECT_TRUE(std::filesystem::exists(DataFolder() + "TAX2010.fdb"));
}

// At 1280 x 720 the Backup dialog shows its title, the database's path, the
// backup's path and file name and the comment whole.
TEST_F(ArchiveDialogsTest, TheBackupDialogShowsItsPathsWhole) {
  TQorMavrelMetadataBackupForm backup;
  QLineEdit* location = ShowBackupOfTax2010(backup);
  ASSERT_NE(location, nullptr);
  // Lets the layout settle around the location that was just filled in.
  QApplication::processEvents();
  EXPECT_GE(backup.width(), backup.fontMetrics().horizontalAdvance(location->text()));
  // The frame counts as well, since the whole window has to fit.
  EXPECT_LE(backup.frameGeometry().width(), 1280);
  EXPECT_LE(backup.frameGeometry().height(), 720);
  const QDir screenshots(QCoreApplication::applicationDirPath() + "/screenshots");
  screenshots.mkpath(".");
  // The picture goes into a folder beside the test program, and the test fails if it cannot be
  // written.
  EXPECT_TRUE(backup.grab().save(screenshots.absoluteFilePath("metadata_backup_dialog.png")));
  std::string listed;
  // Gathers all the faults first, so one failure lists them together.
  for (const std::string& fault : LayoutFaults(&backup)) listed += "\n  " + fault;
  EXPECT_TRUE(listed.empty()) << listed;
  backup.reject();
}

TEST_F(ArchiveDialogsTest, AFailedBackupShowsTheEnginesError) {
  TQorMavrelMetadataBackupForm backup;
  QLineEdit* location = ShowBackupOfTax2010(backup);
  ASSERT_NE(location, nullptr);
  // Nothing here creates the folder "missing", so the engine cannot write the file, and the name
  // is easy to find again in its error.
  location->setText(QString::fromStdString(DataFolder() + "missing/TAX2010.fbk"));
  Dialogs.QueueMessageAnswer(mrOk);
  Find<QPushButton>(&backup, "OKButton")->click();
  ASSERT_TRUE(RunUntil([&] { return !backup.isVisible(); }));
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  const std::string& message = Dialogs.Messages()[0].Message;
  EXPECT_EQ(message.rfind(BackupNotMadeMessage, 0), 0u);
  // Searching from index 1 passes over the sentence at the start, so only a repetition would be
  // found.
  EXPECT_EQ(message.find("Unable to backup", 1), std::string::npos) << "the first sentence once: " << message;
  EXPECT_NE(message.find("missing"), std::string::npos) << "the engine's error names the file: " << message;
  // A backup that failed leaves no archive behind to be offered for a restore.
  EXPECT_EQ(DbArchiveService->Archives().Count(), 0);
}

}  // namespace
