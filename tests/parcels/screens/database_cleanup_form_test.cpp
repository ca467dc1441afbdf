/*
 * Checks the database clean-up form from its backup to the result of the stored procedure.
 * RunCleanup checks the folder, has the main form make a backup, then calls the procedure and
 * reports progress while it reads the rows. Most tests here watch this through recorders for the
 * main form, the message boxes and the progress texts. RecordingProcedure has to be called before
 * RunCleanup where the stub is wanted; otherwise the database's own procedure runs.
 */
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "framework/screens/small_frames.h"
#include "parcels/screens/database_cleanup_form.h"
#include "support/framework/screens/recording_main_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/parcel_fixture.h"

namespace {

// The clean-up procedure replaced by one that records its inputs and
// returns 25 rows whose counts are their row numbers; P-1's owner 9101 and
// the orphan contact 9102.
class DatabaseCleanupFormTest : public ParcelRulesTest {
 protected:
  // The scripted dialogs are in place before the form is created, and the service they replace is
  // kept for TearDown. The folder is a real temporary one, so the form's check for a missing
  // folder passes unless a test changes the path.
  void SetUp() override {
    ParcelRulesTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    AddParcel("P-1");
    AddContact("P-1", "OWNER", 9101);
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, SORTNAME, ISSECUREYN) values (9102, 'ORPHAN', 'ORPHAN',"
        " 'N')");
    Form = std::make_unique<TRecordingCleanupForm>();
    Form->SetVNSMainForm(&Main);
    Form->frameBackupPath->SetPathName(Folder.path().toStdString());
  }
  void TearDown() override {
    // The form goes first, while the dialog service and the main form it was given still exist.
    Form.reset();
    SetDialogService(FPrevious);
    ParcelRulesTest::TearDown();
  }
  // Replaces the procedure by a stub that notes its arguments in a table. The failure text is
  // placed after the insert and the delete but before the first row is returned, so a failing run
  // has already changed data that must be taken back.
  void RecordingProcedure(const std::string& failure) {
    Commit("create table TEST_CLEANUP_CALLS (ARGS varchar(40))");
    Commit(
        "create or alter procedure JX_CLEANUP_CONTACTS (REMOVEBLANKADDR varchar(1), REMOVEORPHANS varchar(1),"
        " CONSOLIDATEMATCHES varchar(1), REMOVETEMPDATA varchar(1), STARTCONTACTID integer, ROWLIMIT integer)"
        " returns (ACTIONTAKEN varchar(1), SOURCEID integer, MATCHID integer, UPDATECOUNT integer,"
        " DELETECOUNT integer, RETAINYN varchar(1), SOURCENAME varchar(80), SOURCEADDR varchar(80),"
        " MATCHNAME varchar(80), MATCHADDR varchar(80)) as declare i integer = 0; begin"
        " insert into TEST_CLEANUP_CALLS values (:REMOVEBLANKADDR || :REMOVEORPHANS || :CONSOLIDATEMATCHES ||"
        " :REMOVETEMPDATA || ',' || :STARTCONTACTID || ',' || :ROWLIMIT);"
        " delete from QV_CONTACTS where CONTACTID = 9102;" +
        failure + " while (i < 25) do begin UPDATECOUNT = i; DELETECOUNT = 1; suspend; i = i + 1; end end");
  }

  struct TRecordingCleanupForm : TVNSDatabaseCleanupForm {
    // Notes the text and then passes it on, so the form still does its own work with each message.
    void ProgressMsg(const std::string& text) override {
      Progress.push_back(text);
      TVNSDatabaseCleanupForm::ProgressMsg(text);
    }
    std::vector<std::string> Progress;
  };

  QTemporaryDir Folder;
  TRecordingMainForm Main;
  TScriptedDialogService Dialogs;
  IDialogService* FPrevious = nullptr;
  std::unique_ptr<TRecordingCleanupForm> Form;
};

TEST_F(DatabaseCleanupFormTest, AllBoxesClearedStillCallTheProcedureAndEveryTenthRowIsShown) {
  RecordingProcedure("");
  EXPECT_EQ(Form->windowTitle(), "Optimize Data");
  // The boxes start ticked; with them cleared, the four flags passed to the procedure are all N.
  for (QCheckBox* box : {Form->ckRemoveOrphans, Form->ckConsolidateDups, Form->ckClearTemp}) {
    EXPECT_TRUE(box->isChecked());
    box->setChecked(false);
  }
  Form->RunCleanup();
  EXPECT_EQ(Form->result(), QDialog::Accepted);
  // The list function joins the rows with commas, so a second call would lengthen the text; this
  // value also shows that the procedure ran once.
  EXPECT_EQ(Lookup("select list(ARGS) from TEST_CLEANUP_CALLS"), "NNNN,0,0");
  // Progress is shown for the first row and then for each tenth one after it: of 25 rows these are
  // 1, 11 and 21, and the last four pass without a message.
  EXPECT_EQ(Form->Progress,
            (std::vector<std::string>{"Backing up current database", "Cleaning up data", "Processing (1 records)",
                                      "Processing (11 records)", "Processing (21 records)"}));
  EXPECT_EQ(Main.Calls, (std::vector<std::string>{"backup " + Folder.path().toStdString() + " Pre-Cleanup backup"}));
  EXPECT_EQ(Lookup("select count(*) from QV_CONTACTS where CONTACTID = 9102"), "0");
}

TEST_F(DatabaseCleanupFormTest, AMissingFolderIsRefusedBeforeAnyBackup) {
  Form->frameBackupPath->SetPathName(Folder.path().toStdString() + "/missing");
  Dialogs.QueueMessageAnswer(mrOk);
  Form->RunCleanup();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, BackupFolderMissing);
  EXPECT_TRUE(Main.Calls.empty());
  // The button stays usable after the refusal, so another folder can be chosen and the run
  // repeated.
  EXPECT_TRUE(Form->OKButton->isEnabled());
  EXPECT_NE(Form->result(), QDialog::Accepted);
}

TEST_F(DatabaseCleanupFormTest, AFailingProcedureLeavesEveryContactAsItWas) {
  RecordingProcedure(" exception E_PARCEL_LINK 'Clean-up failed.';");
  EXPECT_THROW(Form->RunCleanup(), std::exception);
  EXPECT_EQ(Lookup("select count(*) from QV_CONTACTS where CONTACTID = 9102"), "1");
  // The procedure adds its row before it raises the exception. A count of 0 shows that this insert
  // was rolled back together with the delete of contact 9102.
  EXPECT_EQ(Lookup("select count(*) from TEST_CLEANUP_CALLS"), "0");
  EXPECT_FALSE(Form->OKButton->isEnabled()) << "the controls stay off after an error";
  EXPECT_NE(Form->result(), QDialog::Accepted);
}

TEST_F(DatabaseCleanupFormTest, TheRealProcedureRemovesTheOrphanContact) {
  // The box for orphans stays ticked. Contact 9102 belongs to no parcel and goes; 9101 is the
  // owner of P-1 and has to remain.
  Form->ckConsolidateDups->setChecked(false);
  Form->ckClearTemp->setChecked(false);
  ShowActive(Form.get());
  SaveScreenshot(Form.get(), "optimize_data");
  Form->RunCleanup();
  EXPECT_EQ(Lookup("select count(*) from QV_CONTACTS where CONTACTID = 9102"), "0");
  EXPECT_EQ(Lookup("select count(*) from QV_CONTACTS where CONTACTID = 9101"), "1");
}

}  // namespace
