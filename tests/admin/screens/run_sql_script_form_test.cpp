/*
 * Drives the SQL script wizard page by page through its real buttons and checks both the screen
 * and what lands in the database. One fixture runs scripts without a backup and records errors and
 * mail starts instead of showing or launching them. The other gives the wizard a database of its
 * own and lets a real backup finish before the script runs. Both replace application-wide handlers
 * in SetUp and must put them back in TearDown, because the replacements point into the fixture.
 * The last test needs no database and checks the archive look-ups on a list made by hand.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "admin/screens/run_sql_script_form.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/db_archive_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "framework/screens/exception_handlers.h"
#include "ground/db/database.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/date_texts.h"
#include "platform/mail/mail_hand_off.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

// The wizard over the rules' database, its messages and the mail program's
// starts recorded, drafts in a temporary folder of its own.
class RunSQLScriptFormTest : public TaxRulesDatabaseTest {
 protected:
  // The base class comes first, since the new table needs its database. The handlers in force are
  // kept so that TearDown can restore them.
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    FPreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    // Notes the arguments and returns 0 without starting a program, so a test can look at the
    // draft that would have been handed over.
    FPreviousStarter = SetMailProgramStarter([this](const std::vector<std::string>& arguments) {
      Started.push_back(arguments);
      return 0;
    });
    Commit("create table PATCHED (N integer)");
  }
  // Both replacements capture this, so they have to be gone before the fixture is destroyed; a
  // later error would otherwise call into a dead object.
  void TearDown() override {
    SetMailProgramStarter(FPreviousStarter);
    SetApplicationExceptionHandler(FPreviousHandler);
    TaxRulesDatabaseTest::TearDown();
  }
  // Writes four inserts, each ended by '#'. With failing set, the third names a table that does
  // not exist, so 1, 2 and 4 can still succeed. The stream closes on return, so the file is
  // complete when the caller hands it to the wizard.
  std::string Script(const std::string& name, bool failing) {
    const std::string file = Folder().File(name);
    std::ofstream out(file);
    for (int n = 1; n <= 4; ++n)
      out << (failing && n == 3 ? std::string("insert into NO_SUCH_TABLE values (3)#\n")
                                : "insert into PATCHED values (" + std::to_string(n) + ")#\n");
    return file;
  }
  // Reads one column of the run's record without a condition, so the table may hold no more than
  // one row. "<no row>" keeps a missing record apart from an empty text.
  std::string Recorded(const std::string& column) {
    return Lookup("select " + column + " from SY_SQL_SCRIPTS").value_or("<no row>");
  }
  static void SaveScreenshot(QWidget* widget, const char* name) {
    const QDir folder(QCoreApplication::applicationDirPath() + "/screenshots");
    folder.mkpath(".");
    EXPECT_TRUE(widget->grab().save(folder.absoluteFilePath(QString(name) + ".png")));
  }

  std::vector<std::string> Errors;
  std::vector<std::vector<std::string>> Started;

 private:
  TQorExceptionHandler FPreviousHandler;
  TMailProgramStarter FPreviousStarter;
};

TEST_F(RunSQLScriptFormTest, TheFileIsCheckedAndACancelledRunIsRecordedAsSuccessful) {
  TQorRunSQLScriptWizardForm form(Db(), "tax");
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.windowTitle().toStdString(), "Run SQL Script");
  EXPECT_FALSE(form.btnEmail->isVisible());
  EXPECT_FALSE(form.btnBack->isEnabled());
  // An empty name and a name without a file each have their own message, and neither may leave the
  // first page.
  for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
           {"", "You must enter the SQL Script File name before you may continue."},
           {Folder().File("none.sqlpatch"), "You must enter a valid SQL Script File name before you may continue."}}) {
    // Cleared for each name, so the single error counted below belongs to this click.
    Errors.clear();
    form.edtSQLFile->setText(QString::fromStdString(name));
    form.btnNext->click();
    ASSERT_EQ(Errors.size(), 1u) << name;
    EXPECT_EQ(Errors.front(), message);
    EXPECT_EQ(form.pgcWizard->currentWidget(), form.tbsMain);
  }
  const std::string file = Script("chosen.sqlpatch", false);
  form.edtSQLFile->setText(QString::fromStdString(file));
  // setText does not emit editingFinished, the signal on which the wizard loads the file into the
  // memo.
  emit form.edtSQLFile->editingFinished();
  // Four lines give three line breaks, as the one that ends the file does not show up in the memo.
  EXPECT_EQ(form.memSQLText->toPlainText().count('\n'), 3) << "the script's four lines";
  SaveScreenshot(&form, "run_sql_script_form");
  form.btnNext->click();
  EXPECT_EQ(form.pgcWizard->currentWidget(), form.tbsBackup);
  EXPECT_EQ(form.windowTitle().toStdString(), "Backup Data");
  EXPECT_EQ(form.lblLastBackup->text().toStdString(), "<Never>");
  EXPECT_TRUE(form.ckbBackupData->isChecked());

  // Cancelled on the backup page, before a statement has run. The run still leaves a record, with
  // "y" and no error text.
  form.btnCancel->click();
  // Exec() is null once the form has closed, so code that asks later has to check it.
  EXPECT_EQ(form.Exec(), nullptr) << "closing frees the run";
  EXPECT_FALSE(form.RestoreWanted());
  EXPECT_EQ(Recorded("SQL_FILENAME"), file);
  EXPECT_EQ(Recorded("SQL_SUCCESSFUL_YN"), "y");
  // A null error text is turned into an empty one here, so the check does not depend on which of
  // the two was stored.
  EXPECT_EQ(Recorded("coalesce(SQL_ERROR_TEXT, '')"), "");
  EXPECT_EQ(Lookup("select count(*) from PATCHED"), "0") << "nothing ran";
}

// Without a backup the script runs as soon as Next leaves "Backup Data";
// failures lead to the error page and the restore is wanted only with the
// box left checked.
TEST_F(RunSQLScriptFormTest, TheScriptRunsAtOnceWithoutBackupAndFailuresAskForTheRestore) {
  struct Case {
    bool failing;
    bool restoreChecked;
    bool restoreWanted;
    const char* success;
  };
  // The cases are a failure with the restore box checked, a failure with it cleared, and a
  // success. In the success case the error page never appears, so restoreChecked is not applied
  // and no restore may be wanted.
  for (const Case& c : {Case{true, true, true, "n"}, Case{true, false, false, "n"}, Case{false, true, false, "y"}}) {
    SCOPED_TRACE(std::to_string(c.failing) + std::to_string(c.restoreChecked));
    // The three runs share one database. Without these deletes the row count would add up and
    // Recorded would meet several rows.
    Commit("delete from PATCHED");
    Commit("delete from SY_SQL_SCRIPTS");
    TQorRunSQLScriptWizardForm form(Db(), "tax");
    form.show();
    form.edtSQLFile->setText(QString::fromStdString(Script("patch.sqlpatch", c.failing)));
    form.btnNext->click();
    form.ckbBackupData->setChecked(false);
    // With the box cleared this click runs the whole script before it returns, so the results can
    // be checked without waiting for events.
    form.btnNext->click();
    EXPECT_FALSE(form.BackingUp());
    // The failing script leaves 3 rows: 1, 2 and 4 went in, so the run continues past a failed
    // statement and keeps what the others did.
    EXPECT_EQ(Lookup("select count(*) from PATCHED"), c.failing ? "3" : "4");
    if (c.failing) {
      ASSERT_EQ(form.pgcWizard->currentWidget(), form.tbsSQLScriptError);
      EXPECT_EQ(form.windowTitle().toStdString(), "SQL Script Error");
      // The memo lists the failed statement first and its error on the line below.
      const QStringList lines = form.memError->toPlainText().split('\n');
      ASSERT_GE(lines.size(), 2);
      EXPECT_EQ(form.memError->toPlainText().count("Error:"), 1) << "one failure listed";
      EXPECT_TRUE(lines[0].startsWith("insert into NO_SUCH_TABLE values (3)"));
      EXPECT_TRUE(lines[1].startsWith("Error:"));
      EXPECT_TRUE(form.btnEmail->isVisible());
      EXPECT_FALSE(form.btnBack->isEnabled());
      if (c.restoreChecked) {
        // Lets the page be laid out and painted before the picture is taken.
        QApplication::processEvents();
        SaveScreenshot(&form, "run_sql_script_form_errors");
      }
      // Set explicitly in both failing cases, so the result does not rest on the box's initial
      // state.
      form.ckbRestoreDB->setChecked(c.restoreChecked);
      form.btnNext->click();
      EXPECT_EQ(form.lblFinished->text().toStdString(), "SQL Script has not been run.");
    } else {
      EXPECT_EQ(form.lblFinished->text().toStdString(), "SQL Script has been run.");
    }
    ASSERT_EQ(form.pgcWizard->currentWidget(), form.tbsFinished);
    EXPECT_FALSE(form.btnBack->isEnabled());
    EXPECT_FALSE(form.btnEmail->isVisible());
    ASSERT_TRUE(form.btnFinish->isEnabled());
    form.btnFinish->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Asked after the form has closed: the answer has to outlive the run, since the caller needs
    // it once the dialog is done.
    EXPECT_EQ(form.RestoreWanted(), c.restoreWanted);
    EXPECT_EQ(Recorded("SQL_SUCCESSFUL_YN"), c.success);
  }
  // The streamed text is evaluated only when the check fails, and then the list has a first entry.
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

TEST_F(RunSQLScriptFormTest, EmailErrorsHandsADraftOfTheErrorsOverAndDeletesItsFile) {
  TQorRunSQLScriptWizardForm form(Db(), "tax");
  form.edtSQLFile->setText(QString::fromStdString(Script("patch.sqlpatch", true)));
  form.btnNext->click();
  form.ckbBackupData->setChecked(false);
  form.btnNext->click();
  ASSERT_EQ(form.pgcWizard->currentWidget(), form.tbsSQLScriptError);
  // Drafts and the errors' file go to a temporary folder of the test's own.
  TempFolder temp;
  // Set only after the script has failed, so the folder receives just what the e-mail button
  // writes. Declared after temp, it goes out of scope before the folder does.
  ScopedEnvironment tempDir("TMPDIR", temp.Path());
  form.btnEmail->click();
  ASSERT_EQ(Started.size(), 1u);
  // The draft's path is the last argument given to the mail program.
  const std::string draft = Started[0].back();
  // Read as binary so that the "\r\n" of the mail header is compared exactly as written.
  std::ifstream in(draft, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Subject: Run SQL Script Error\r\n"), std::string::npos);
  EXPECT_NE(text.find("NO_SUCH_TABLE"), std::string::npos);
  // The errors' own file is deleted once the draft exists. The draft must stay, because the mail
  // program opens it after the wizard has moved on.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) left.push_back(entry.path().string());
  EXPECT_EQ(left, std::vector<std::string>{draft}) << "only the draft stays";
}

// The wizard over a database of the suite's aliases, backed up through the
// archive service on the local server.
class RunSQLScriptBackupTest : public MetadataTest {
 protected:
  // The order matters: the alias is created before its path is asked for, and the database is
  // connected before the tables are made. Dialogs go to a scripted service, so none can stop the
  // test.
  void SetUp() override {
    MetadataTest::SetUp();
    FPreviousDialogs = SetDialogService(&Dialogs);
    FPreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    AssignLocalDefaults();
    DbAliasService->CreateDatabase("TAX2010");
    db::testing::UseTestDatabase(Database, DbAliasService->AliasPath("TAX2010"));
    Database.Connect();
    // The new database is empty, so the test creates the table the script fills and the one that
    // records the run.
    for (const char* sql : {"create table PATCHED (N integer)",
                            "create table SY_SQL_SCRIPTS (SQL_FILENAME varchar(250), SQL_STATEMENT blob sub_type text, "
                            "SQL_SUCCESSFUL_YN char(1), SQL_ERROR_TEXT blob sub_type text)"})
      Database.ExecuteImmediate(sql);
    Script = DataFolder() + "patch.sqlpatch";
    // The unnamed stream closes at the end of the statement, so the file is complete before a form
    // reads it.
    std::ofstream(Script) << "insert into PATCHED values (1)#\n";
  }
  // Disconnects before the base class takes its part down, so no connection of this test is still
  // open by then.
  void TearDown() override {
    Database.Disconnect();
    SetApplicationExceptionHandler(FPreviousHandler);
    SetDialogService(FPreviousDialogs);
    MetadataTest::TearDown();
  }
  db::Database Database;
  std::string Script;
  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  TQorExceptionHandler FPreviousHandler;
};

TEST_F(RunSQLScriptBackupTest, TheScriptRunsOnceTheBackupIsRecordedWhichThenShowsAsTheLastBackup) {
  {
    // The inner block destroys this form before the second is built, so the date shown there comes
    // from the archives and not from a living form.
    TQorRunSQLScriptWizardForm form(Database, "TAX2010");
    form.show();
    form.edtSQLFile->setText(QString::fromStdString(Script));
    form.btnNext->click();
    EXPECT_EQ(form.lblLastBackup->text().toStdString(), "<Never>");
    // The backup box is left checked, so this click starts the backup and returns while it is
    // still running.
    form.btnNext->click();
    ASSERT_TRUE(form.BackingUp()) << (Errors.empty() ? "" : Errors.front());
    EXPECT_EQ(form.pgcWizard->currentWidget(), form.tbsBackingUp);
    // None of the three may act while the backup runs: the script must start after it, not beside
    // it.
    for (QPushButton* button : {form.btnBack, form.btnNext, form.btnCancel}) EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(form.lblBackupOf->text().toStdString(), "A backup of 'TAX2010' at:");
    EXPECT_TRUE(form.edtComment->text().startsWith("Backed up on "));
    EXPECT_TRUE(form.edtBackupFile->text().contains(QString::fromStdString(DataFolder() + "archives/TAX2010-")));
    // reject() is also what Escape calls on a dialog, so disabling Cancel alone would not keep the
    // form open.
    form.reject();
    EXPECT_TRUE(form.isVisible()) << "no closing while the backup runs";
    // The backup reports through events, so they are processed until the last page is reached and
    // the backup flag is down. On a timeout the message names the page, the flag and the first
    // error.
    ASSERT_TRUE(RunEventsUntil([&] {
      return form.pgcWizard->currentWidget() == form.tbsFinished && !form.BackingUp();
    })) << form.pgcWizard->currentWidget()->objectName().toStdString()
        << form.BackingUp() << " " << (Errors.empty() ? "" : Errors.front());
    EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors.front());
    EXPECT_EQ(form.lblFinished->text().toStdString(), "SQL Script has been run.");
    EXPECT_TRUE(form.btnFinish->isEnabled());
    // Exactly one archive also makes index 0 below the right one to compare with.
    EXPECT_EQ(DbArchiveService->Archives().Count(), 1);
  }
  TQorRunSQLScriptWizardForm again(Database, "TAX2010");
  again.edtSQLFile->setText(QString::fromStdString(Script));
  again.btnNext->click();
  // A new form finds the recorded archive and shows its stamp, where the first form showed
  // "<Never>".
  EXPECT_EQ(again.lblLastBackup->text().toStdString(),
            DateTimeToStr(DbArchiveService->Archives().GetItem(0).ArchiveStamp));
}

TEST(RunSQLScriptArchives, TheNewestBackupOfTheAliasAndTheOneJustMadeAreFound) {
  TQorDbArchives archives;
  // The reference returned by Add is filled at once and not kept across the next Add.
  const auto add = [&](const std::string& alias, TDateTime stamp, const std::string& path) {
    TQorDbArchive& archive = archives.Add();
    archive.AliasName = alias;
    archive.ArchiveStamp = stamp;
    archive.ArchivePath = path;
  };
  EXPECT_EQ(NewestArchiveOf(archives, "tax"), nullptr);
  // "other" has the latest stamp, 46000, and must be passed over for "tax". There 45900 beats
  // 45800, although the older archive was added last.
  add("other", 46000, "/a/other.fbk");
  add("tax", 45900, "/a/tax-2.fbk");
  add("tax", 45800, "/a/tax-1.fbk");
  ASSERT_NE(NewestArchiveOf(archives, "tax"), nullptr);
  EXPECT_EQ(NewestArchiveOf(archives, "tax")->ArchivePath, "/a/tax-2.fbk");
  // Any recorded backup counts here, not just the newest, but alias and path must both match:
  // tax-1 is found under "tax" and not under "other".
  EXPECT_TRUE(BackupRecorded(archives, "tax", "/a/tax-1.fbk"));
  EXPECT_FALSE(BackupRecorded(archives, "other", "/a/tax-1.fbk"));
  EXPECT_FALSE(BackupRecorded(archives, "tax", "/a/tax-3.fbk"));
}

}  // namespace
