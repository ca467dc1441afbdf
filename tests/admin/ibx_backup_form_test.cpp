/*
 * Tests the backup and restore dialog with no database open, which puts it in restore mode, and
 * the message that counts other users. The form is driven by calling its OK handler directly;
 * errors it raises reach the Errors list through the application's exception handler, while
 * questions are answered from the queue in Dialogs. Real files in a temporary folder show what a
 * refused restore leaves behind.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "admin/core/backup_container.h"
#include "admin/core/backup_data.h"
#include "admin/ibx_backup_form.h"
#include "foundation/security/administrator_log_in.h"
#include "platform/ui/framework/exception_handlers.h"
#include "support_tools_fixture.h"

namespace {

// The number passed in includes the clerk, so 1 gives no message, 2 is reported as 1 user and 4 as
// 3 users.
TEST(BackupData, OtherUsersAreCountedWithoutTheClerk) {
  EXPECT_FALSE(OtherUsersMessage(1).has_value());
  EXPECT_EQ(OtherUsersMessage(2).value(),
            "Currently 1 user is still  in the data.  All other users must be out of the database before you may "
            "backup your data.");
  EXPECT_EQ(OtherUsersMessage(4).value().substr(0, 31), "Currently 3 users are still  in");
}

class BackupFormTest : public SupportToolsTest {
 protected:
  void SetUp() override {
    SupportToolsTest::SetUp();
    // The handler captures this, so TearDown has to put the previous one back before the fixture
    // is destroyed.
    FPreviousHandler = SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
  }
  void TearDown() override {
    SetApplicationExceptionHandler(FPreviousHandler);
    SupportToolsTest::TearDown();
  }
  std::vector<std::string> Errors;

 private:
  TQorExceptionHandler FPreviousHandler;
};

TEST_F(BackupFormTest, WithoutADatabaseItRestoresAndRefusesWhatIsNoContainerKeepingTheDialogOpen) {
  TQorIbxBackupForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.BackupMode());
  EXPECT_EQ(form.windowTitle().toStdString(), "Restore Data");
  EXPECT_FALSE(form.OKButton->isEnabled());
  // A name made only of blanks counts as no name, so OK stays disabled.
  form.edtBackupFileName->setText("   ");
  EXPECT_FALSE(form.OKButton->isEnabled());
  SaveScreenshot(&form, "backup_restore_dialog");

  const std::string upper = (std::filesystem::path(Temp.Path()) / "TAX.BCK").string();
  std::ofstream(upper) << "x";
  const std::string missing = (std::filesystem::path(Temp.Path()) / "none.bck").string();
  for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
           {upper, "Please enter a valid backup file name"}, {"\"" + missing + "\"", "Unable to find the backup file entered."}}) {
    // Clearing the list for each name lets the test demand exactly one new error. The missing
    // file's name is entered in double quotes and must still get the not-found message.
    Errors.clear();
    form.edtBackupFileName->setText(QString::fromStdString(name));
    form.OKButtonClick();
    ASSERT_EQ(Errors.size(), 1u) << name;
    EXPECT_EQ(Errors.front(), message);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.edtBackupFileName->isEnabled()) << "the name can be mended";
  }
}

// The Backup/Restore Data tool with no database open: a restore that would
// replace a database asks for its security administrator's log-in before
// anything is touched; one that makes a new database asks for none.
TEST_F(BackupFormTest, ARestoreOverAnExistingDatabaseAsksForItsAdministrator) {
  namespace fs = std::filesystem;
  const fs::path folder = Temp.Path();
  const fs::path was = fs::current_path();
  fs::current_path(folder);  // the data folder without a database open
  struct NoPrompts : TBackupPrompts {
    bool InsertAnotherDisk() override { return false; }
    bool InsertNextDisk(int) override { return false; }
  } prompts;
  TBackupMedium medium;
  std::ofstream(folder / "TAX.gdk") << "not an engine's backup";
  // The container is a real one made by CompressFile; only the file packed in it is useless to the
  // database engine.
  CompressFile(folder / "TAX.gdk", folder / "TAX.bck", medium, prompts);
  const fs::path existing = folder / "TAX.fdb";
  std::ofstream(existing) << "the county's database";

  TQorIbxBackupForm form;
  form.show();
  form.edtBackupFileName->setText(QString::fromStdString((folder / "TAX.bck").string()));
  // The answers are used in the order the dialogs appear: overwrite, user name, password, then the
  // message that an administrator is needed.
  Dialogs.QueueMessageAnswer(mrYes);  // overwrite it
  Dialogs.QueueInputQueryAnswer(true, "CLERK");
  Dialogs.QueueInputQueryAnswer(true, "secret");
  Dialogs.QueueMessageAnswer(mrOk);
  form.OKButtonClick();
  ASSERT_EQ(Dialogs.InputQueries().size(), 2u);
  EXPECT_EQ(Dialogs.InputQueries()[0].Caption, AdministratorLogInCaption);
  EXPECT_EQ(Dialogs.Messages().back().Message, RestoreNeedsAdministratorMessage);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.OKButton->isEnabled()) << "the clerk may try again";
  // The refused log-in must leave the existing database with the very bytes written above.
  std::ifstream kept(existing);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the county's database");
  EXPECT_TRUE(Errors.empty()) << Errors.front();

  // A new database: no log-in asked; the engine then reads the backup (here
  // no engine's backup, so it refuses it).
  kept.close();
  fs::remove(existing);
  form.OKButtonClick();
  // The recorded queries are not cleared between the two clicks, so a count still at 2 means the
  // second click asked for no log-in.
  EXPECT_EQ(Dialogs.InputQueries().size(), 2u) << "no log-in for a new database";
  EXPECT_EQ(Errors.size(), 1u) << "the engine's refusal of the file";
  // A restore the engine refuses must not leave a new database file behind.
  EXPECT_FALSE(fs::exists(existing));
  // The current folder is shared by the whole process, so it is put back for the tests that
  // follow.
  fs::current_path(was);
}

}  // namespace
