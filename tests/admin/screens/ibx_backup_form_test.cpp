#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "admin/rules/backup_container.h"
#include "admin/rules/backup_data.h"
#include "admin/screens/ibx_backup_form.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/security/administrator_log_in.h"
#include "framework/screens/exception_handlers.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/platform/mail/support_tools_fixture.h"

namespace {

TEST(BackupData, OtherUsersAreCountedWithoutTheClerk) {
  EXPECT_FALSE(OtherUsersMessage(1).has_value());
  EXPECT_EQ(OtherUsersMessage(2).value(),
            "Currently 1 user is still  in the data.  All other users must be out of the database before you may "
            "backup your data.");
  EXPECT_EQ(OtherUsersMessage(4).value().substr(0, 31), "Currently 3 users are still  in");
}

// A backup that fails (here: a database that cannot be read) leaves last
// week's backup of the same name whole, and nothing beside it.
TEST(BackupData, AFailedBackupLeavesTheOldBackupWhole) {
  db::testing::TempFolder folder;
  const std::string container = folder.File("tax.bck");
  const std::string old(100000, 'b');
  std::ofstream(container, std::ios::binary) << old;
  TBackupMedium medium;
  struct : TBackupPrompts {
    bool InsertAnotherDisk() override { return false; }
    bool InsertNextDisk(int) override { return false; }
  } noDisks;
  EXPECT_ANY_THROW(BackupData(folder.File("missing.fdb"), container, db::ServiceLogin{}, medium, noDisks));
  std::ifstream kept(container, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), old);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"tax.bck"});
}

// Calls Look before every event of the application it filters.
class TEventWatch : public QObject {
 public:
  explicit TEventWatch(std::function<void()> look) : look_(std::move(look)) {}
  bool eventFilter(QObject*, QEvent*) override {
    look_();
    return false;
  }

 private:
  std::function<void()> look_;
};

class BackupFormTest : public SupportToolsTest {
 protected:
  void SetUp() override {
    SupportToolsTest::SetUp();
    FPreviousHandler =
        SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
  }
  void TearDown() override {
    if (FModule) {
      QorIbxDataModule = FPreviousModule;
      FModule->IBDatabase().Disconnect();
    }
    SetApplicationExceptionHandler(FPreviousHandler);
    SupportToolsTest::TearDown();
  }
  // A new database at Path, opened as the program's data module.
  void OpenNewDatabase(const std::string& path) {
    {
      db::Database created;
      db::testing::CreateTestDatabase(created, path);
      created.Disconnect();
    }
    FModule = std::make_unique<TQorIbxDataModule>(*AppOptionsFile, *UserOptionsFile);
    db::testing::UseTestDatabase(FModule->IBDatabase(), path);
    FModule->IBDatabase().Connect();
    FPreviousModule = QorIbxDataModule;
    QorIbxDataModule = FModule.get();
  }
  std::vector<std::string> Errors;

 private:
  TQorExceptionHandler FPreviousHandler;
  std::unique_ptr<TQorIbxDataModule> FModule;
  TQorIbxDataModule* FPreviousModule = nullptr;
};

TEST_F(BackupFormTest, WithoutADatabaseItRestoresAndRefusesWhatIsNoContainerKeepingTheDialogOpen) {
  TQorIbxBackupForm form;
  form.show();
  QApplication::processEvents();
  EXPECT_FALSE(form.BackupMode());
  EXPECT_EQ(form.windowTitle().toStdString(), "Restore Data");
  EXPECT_FALSE(form.OKButton->isEnabled());
  form.edtBackupFileName->setText("   ");
  EXPECT_FALSE(form.OKButton->isEnabled());
  SaveScreenshot(&form, "backup_restore_dialog");

  const std::string upper = (std::filesystem::path(Temp.Path()) / "TAX.BCK").string();
  std::ofstream(upper) << "x";
  const std::string missing = (std::filesystem::path(Temp.Path()) / "none.bck").string();
  for (const auto& [name, message] : std::vector<std::pair<std::string, std::string>>{
           {upper, "Please enter a valid backup file name"},
           {"\"" + missing + "\"", "Unable to find the backup file entered."}}) {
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
  CompressFile(folder / "TAX.gdk", folder / "TAX.bck", medium, prompts);
  const fs::path existing = folder / "TAX.fdb";
  std::ofstream(existing) << "the county's database";

  TQorIbxBackupForm form;
  form.show();
  form.edtBackupFileName->setText(QString::fromStdString((folder / "TAX.bck").string()));
  // Not overwriting leaves the name to be mended and the run to be started.
  Dialogs.QueueMessageAnswer(mrNo);
  form.OKButtonClick();
  EXPECT_TRUE(Dialogs.InputQueries().empty());
  for (const QWidget* control : std::initializer_list<const QWidget*>{form.edtBackupFileName, form.OKButton})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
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
  std::ifstream kept(existing);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the county's database");
  EXPECT_TRUE(Errors.empty()) << Errors.front();

  // A new database: no log-in asked; the engine then reads the backup (here
  // no engine's backup, so it refuses it).
  kept.close();
  fs::remove(existing);
  form.OKButtonClick();
  EXPECT_EQ(Dialogs.InputQueries().size(), 2u) << "no log-in for a new database";
  EXPECT_EQ(Errors.size(), 1u) << "the engine's refusal of the file";
  EXPECT_FALSE(fs::exists(existing));
  // A failed run leaves the dialog open with the name as typed, to be
  // mended or run again.
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.edtBackupFileName->text().toStdString(), (folder / "TAX.bck").string());
  for (const QWidget* control :
       std::initializer_list<const QWidget*>{form.edtBackupFileName, form.OKButton, form.btnBrowse, form.CancelButton})
    EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
  fs::current_path(was);
}

// With a database open the dialog backs it up, offering the database's
// whole path with the extension ".bck": the dialog is as wide as the path
// needs, and every caption and the path show whole; the backup runs with
// the window alive and its steps shown.
TEST_F(BackupFormTest, TheBackupDialogShowsTheWholePathAndEveryCaption) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(Temp.Path()) / "Treasurer" / "Tax Collection 2024" / "Winter Roll Settlement";
  fs::create_directories(folder);
  const std::string database = (folder / "county_tax_collection.fdb").string();
  OpenNewDatabase(database);
  {
    TQorIbxBackupForm form;
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.BackupMode());
    EXPECT_EQ(form.windowTitle().toStdString(), "Backup Data");
    const QString path = QString::fromStdString((folder / "county_tax_collection.bck").string());
    EXPECT_EQ(form.edtBackupFileName->text(), path);
    EXPECT_LE(form.frameGeometry().width(), 1280);
    EXPECT_LE(form.frameGeometry().height(), 720);
    for (const QLabel* label : form.findChildren<QLabel*>()) {
      if (!label->isVisible()) continue;
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
          << label->objectName().toStdString();
    }
    // The edit's room for text: inside its frame and its margins of 2 pixels.
    const QLineEdit* edit = form.edtBackupFileName;
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(path), edit->contentsRect().width() - 2 * frame - 4);
    SaveScreenshot(&form, "backup_data_dialog");

    // OK: the window stays alive while the backup runs, its steps shown on
    // the bar; the backup takes the database's own mode.
    fs::permissions(database, fs::perms(0640));
    form.edtBackupFileName->setText(QString::fromStdString(folder / "county.bck"));
    std::vector<std::string> steps;
    // The label looked at before every event the window's thread handles:
    // a step shown only until the run's end is seen too.
    TEventWatch watch([&] {
      const std::string step = form.lblProgress->text().toStdString();
      if (form.Running() && !step.empty() && (steps.empty() || steps.back() != step)) steps.push_back(step);
    });
    qApp->installEventFilter(&watch);
    Dialogs.QueueMessageAnswer(mrOk);  // "The backup of the requested data is done."
    form.OKButtonClick();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(steps, (std::vector<std::string>{"Backing up the database...", "Checking the backup...",
                                               "Writing the backup file..."}));
    EXPECT_EQ(Errors, std::vector<std::string>{});
    EXPECT_FALSE(form.isVisible()) << "a backup done closes the dialog";
    for (const fs::path& file : {folder / "county.bck", folder / "county.bck.sha256"})
      EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms(0640)) << file;
  }
}

// A backup that fails once its steps were shown (here: a folder stands
// where the backup file goes) leaves the dialog open; run again in the same
// dialog to another name, it shows only its own steps from the start.
TEST_F(BackupFormTest, ABackupRunAgainAfterAFailureShowsOnlyItsOwnSteps) {
  namespace fs = std::filesystem;
  const fs::path folder = Temp.Path();
  const std::string database = (folder / "tax.fdb").string();
  OpenNewDatabase(database);
  fs::create_directories(folder / "taken.bck");
  {
    TQorIbxBackupForm form;
    form.show();
    QApplication::processEvents();
    std::vector<std::string> steps;
    TEventWatch watch([&] {
      const std::string step = form.lblProgress->text().toStdString();
      if (form.Running() && !step.empty() && (steps.empty() || steps.back() != step)) steps.push_back(step);
    });
    qApp->installEventFilter(&watch);
    const std::vector<std::string> all = {"Backing up the database...", "Checking the backup...",
                                          "Writing the backup file..."};
    form.edtBackupFileName->setText(QString::fromStdString(folder / "taken.bck"));
    Dialogs.QueueMessageAnswer(mrYes);  // replace what is there
    form.OKButtonClick();
    EXPECT_EQ(Errors.size(), 1u) << "a folder is no backup file";
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(steps, all) << (Errors.empty() ? std::string() : Errors.front());
    steps.clear();
    form.edtBackupFileName->setText(QString::fromStdString(folder / "tax.bck"));
    Dialogs.QueueMessageAnswer(mrOk);  // "The backup of the requested data is done."
    form.OKButtonClick();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(steps, all);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(fs::is_directory(folder / "taken.bck"));
  }
}

}  // namespace
