// A new user's first run, offscreen on the real engine from empty data and
// config folders: QV's window, the log-in dialog cancelled, File New with a
// user in the administrators' groups and a look-only one, the new database
// brought up to date with its progress window (without an error or a
// message), then the log-in as the administrator.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "admin/screens/dual_list_dialog.h"
#include "admin/screens/ibx_auth_user_form.h"
#include "admin/screens/ibx_connect_form.h"
#include "admin/screens/ibx_user_frame.h"
#include "admin/screens/new_database_form.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/administrator_log_in.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/tool_windows.h"
#include "ground/db/database.h"
#include "program/screens/qv_main_form.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/framework/screens/ui_test_support.h"
#include "tax_scripts_listed.h"

namespace {

class NewUserWalkTest : public MetadataTest {
 protected:
  bool StartsWithMetadataDatabase() const override { return false; }

  void SetUp() override {
    MetadataTest::SetUp();
    FPreviousDialogs = SetDialogService(&Dialogs);
    FProgramFile = ProgramFileName();
    // The program's groups are named after its file: QV_ADMINS, ...
    SetProgramFileName(DataFolder() + "QV");
    AppOptionsFile = std::make_unique<TMavrelIniFile>(ConfigFolder() + "app.ini", "App");
    ListTaxScripts();
    AssignDefaults("vns", "<local>", "qv");
    SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    StartStorageUnit();
  }

  void TearDown() override {
    EndStorageUnit();
    SetApplicationExceptionHandler({});
    AppOptionsFile.reset();
    SetProgramFileName(FProgramFile);
    SetDialogService(FPreviousDialogs);
    MetadataTest::TearDown();
  }

  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;

 private:
  IDialogService* FPreviousDialogs = nullptr;
  std::string FProgramFile;
};

TEST_F(NewUserWalkTest, QVStartsCreatesTAX2025WithItsFirstUserAndThatUserLogsIn) {
  TQVMainForm window;
  window.ScriptFolder = TAX_SOURCE_DIR;
  ShowActive(&window);
  SaveScreenshot(&window, "walk_1_main_window");

  // The log-in dialog on a machine without databases: Cancel.
  OnModalOf<TQorIbxConnectForm>([](TQorIbxConnectForm& form) {
    SaveScreenshot(&form, "walk_2_login_empty");
    form.findChild<QPushButton*>("CancelButton")->click();
  });
  window.FileOpenActionExecute();
  EXPECT_FALSE(window.DatabaseConnected());

  // File New: TAX2025 with CLERK in QV_ADMINS and in SY_ADMINS (the
  // security administrators), and VIEWER, who only looks, in QV_PUBLIC.
  OnModalOf<TQORNewDatabaseForm>([](TQORNewDatabaseForm& wizard) {
    QTest::keyClicks(wizard.edtDataBaseName, "TAX2025");
    wizard.edtOrganization->setText("Sample County");
    SaveScreenshot(&wizard, "walk_3_new_database");
    wizard.NextButton->click();
    struct NewUser {
      const char* name;
      const char* password;
      std::vector<const char*> groups;
    };
    const NewUser users[] = {{"clerk", "Clerk Pass 1", {"QV_ADMINS", "SY_ADMINS"}},
                             {"viewer", "Viewer Pass 1", {"QV_PUBLIC"}}};
    for (const NewUser& added : users) {
      const bool first = &added == users;
      OnModalOf<TQorIbxAuthUserForm>([&added, first](TQorIbxAuthUserForm& user) {
        QTest::keyClicks(user.UserNameEdit, added.name);
        user.PasswordEdit->setText(added.password);
        user.ConfirmPasswordEdit->setText(added.password);
        if (first) SaveScreenshot(&user, "walk_4_user");
        user.OkButton->click();
      });
      wizard.frameUsers->InsertUser();
      OnModalOf<TQorDualDialogForm>([&added, first](TQorDualDialogForm& assign) {
        for (const char* group : added.groups) {
          const auto found = assign.AllItemsListBox->findItems(group, Qt::MatchExactly);
          ASSERT_EQ(found.size(), 1) << group;
          assign.AllItemsListBox->setCurrentItem(found[0]);
          assign.AddButton->click();
        }
        if (first) SaveScreenshot(&assign, "walk_5_groups");
        assign.OkButton->click();
      });
      wizard.frameUsers->AssignGroups();
    }
    SaveScreenshot(&wizard, "walk_6_user_setup");
    EXPECT_TRUE(wizard.FinishButton->isEnabled());
    wizard.FinishButton->click();
  });
  // The update shows its progress window; then the log-in dialog returns,
  // where CLERK picks the new database.
  bool progressShot = false;
  QTimer progress;
  QObject::connect(&progress, &QTimer::timeout, [&] {
    auto* form = window.findChild<TQorProgressForm*>("SchemaProgressForm");
    if (progressShot || !form || !form->isVisible() || form->ProgressBar->value() < 10) return;
    progressShot = true;
    SaveScreenshot(form, "walk_7_schema_progress");
  });
  progress.start(0);
  OnModalOf<TQorIbxConnectForm>([](TQorIbxConnectForm& form) {
    auto* aliases = form.findChild<QListWidget*>("IbGdbListBox");
    const auto found = aliases->findItems("TAX2025", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    aliases->setCurrentItem(found[0]);
    auto* user = form.findChild<QLineEdit*>("UsernameEdit");
    EXPECT_EQ(form.focusWidget(), user) << "the user name is asked for first";
    user->clear();
    QTest::keyClicks(user, "clerk");
    QTest::keyClicks(form.findChild<QLineEdit*>("PasswordEdit"), "Clerk Pass 1");
    SaveScreenshot(&form, "walk_8_login_clerk");
    form.findChild<QPushButton*>("OkButton")->click();
  });
  window.FileNewActionExecute();
  progress.stop();

  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors.front());
  EXPECT_TRUE(Dialogs.Messages().empty()) << Dialogs.Messages().front().Message;
  EXPECT_TRUE(progressShot);
  ASSERT_TRUE(window.DatabaseConnected());
  EXPECT_TRUE(window.windowTitle().startsWith("localhost:TAX2025 - ")) << window.windowTitle().toStdString();
  SaveScreenshot(&window, "walk_9_open_as_clerk");
  // The first administrator may restore over the database; the viewer may not.
  const std::string database = QorIbxDataModule->IBDatabase().DatabaseName();
  EXPECT_TRUE(LogInHoldsAdministratorRight(database, "clerk", "Clerk Pass 1"));
  EXPECT_FALSE(LogInHoldsAdministratorRight(database, "viewer", "Viewer Pass 1"));
  window.FileCloseActionExecute();
}

// File > New on a server that does not answer (nothing listens on the
// port): Finish says the server cannot be reached, never that a connection
// was lost (none was open), and the wizard comes back with everything typed.
TEST_F(NewUserWalkTest, FileNewOnAServerThatDoesNotAnswerSaysSoAndComesBackAsItWas) {
  TQVMainForm window;
  window.ScriptFolder = TAX_SOURCE_DIR;
  ShowActive(&window);
  OnModalOf<TQorIbxConnectForm>(
      [](TQorIbxConnectForm& form) { form.findChild<QPushButton*>("CancelButton")->click(); });
  window.FileOpenActionExecute();

  bool cameBack = false;
  OnModalOf<TQORNewDatabaseForm>([&](TQORNewDatabaseForm& wizard) {
    QLineEdit* server = wizard.ServersComboBox->lineEdit();
    ASSERT_TRUE(RunEventsUntil([&] { return server->hasFocus(); })) << "the wizard opens in the server box";
    server->selectAll();
    QTest::keyClicks(server, "127.0.0.1/1");
    QTest::keyClick(wizard.windowHandle(), Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), wizard.edtDataBaseName);
    QTest::keyClicks(wizard.edtDataBaseName, "TAX2025");
    QTest::keyClick(wizard.windowHandle(), Qt::Key_Return);
    ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.UserPage);
    OnModalOf<TQorIbxAuthUserForm>([](TQorIbxAuthUserForm& user) {
      QTest::keyClicks(user.UserNameEdit, "clerk");
      user.PasswordEdit->setText("Clerk Pass 1");
      user.ConfirmPasswordEdit->setText("Clerk Pass 1");
      user.OkButton->click();
    });
    // The page starts on Add, while the list is empty.
    ASSERT_EQ(QApplication::focusWidget(), wizard.frameUsers->InsertButton);
    QTest::keyClick(wizard.windowHandle(), Qt::Key_Return);
    OnModalOf<TQorDualDialogForm>([](TQorDualDialogForm& assign) {
      assign.AllItemsListBox->setCurrentItem(assign.AllItemsListBox->findItems("QV_STAFF", Qt::MatchExactly).front());
      assign.AddButton->click();
      assign.OkButton->click();
    });
    wizard.frameUsers->GroupsButton->click();
    ASSERT_EQ(wizard.frameUsers->UserListView->topLevelItemCount(), 1);
    ASSERT_TRUE(wizard.FinishButton->isEnabled());
    wizard.FinishButton->click();
    // The wizard comes back after the failure.
    OnModalOf<TQORNewDatabaseForm>([&](TQORNewDatabaseForm& again) {
      cameBack = true;
      EXPECT_EQ(again.ServerText(), "127.0.0.1/1");
      EXPECT_EQ(again.edtDataBaseName->text(), "TAX2025");
      EXPECT_EQ(again.frameUsers->UserListView->topLevelItemCount(), 1);
      again.CancelButton->click();
    });
  });
  OnModalOf<TQorIbxConnectForm>(
      [](TQorIbxConnectForm& form) { form.findChild<QPushButton*>("CancelButton")->click(); });
  window.FileNewActionExecute();

  EXPECT_TRUE(cameBack);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_EQ(Errors[0].rfind("The database server 127.0.0.1/1 cannot be reached: ", 0), 0u) << Errors[0];
  for (const TMessageDialogRequest& message : Dialogs.Messages()) EXPECT_NE(message.Message, ConnectionLostMessage);
  EXPECT_FALSE(window.DatabaseConnected());
}

}  // namespace
