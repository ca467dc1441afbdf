// A county office on a Firebird server, offscreen, one walk: the server was
// prepared by scripts/server-setup (the test run's server is), this
// workstation is given the metadata password by scripts/workstation-setup,
// and File New's wizard makes the database with two administrators, two
// clerks and a look-only user. A first Finish with a name the server holds
// is refused and the wizard comes back with everything typed; the server
// administrator's password is asked for once in all. Then one administrator
// backs the database up (Backup Data, and an archive as an import does) and
// the other restores it, each with his own log-in.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "admin/screens/dual_list_dialog.h"
#include "admin/screens/ibx_auth_user_form.h"
#include "admin/screens/ibx_backup_form.h"
#include "admin/screens/ibx_connect_form.h"
#include "admin/screens/ibx_user_frame.h"
#include "admin/screens/new_database_form.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/server_database_files.h"
#include "foundation/services/options/option_file_places.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/options/option_upgrade_script.h"
#include "foundation/services/security/administrator_log_in.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/exception_handlers.h"
#include "ground/db/database.h"
#include "ground/db/database_location.h"
#include "ground/db/server_users.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_server.h"
#include "program/screens/qv_main_form.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/framework/screens/ui_test_support.h"
#include "tax_scripts_listed.h"
#include "ui/widgets/metadata/metadata_restore_form.h"

namespace {

constexpr const char* AdministratorPasswordCaption = "Database Administrator";

struct TOfficeUser {
  std::string Name;
  std::string Password;
  std::vector<const char*> Groups;
};

class ServerWalkTest : public MetadataTest {
 protected:
  bool StartsWithMetadataDatabase() const override { return false; }

  void SetUp() override {
    MetadataTest::SetUp();
    Server = db::testing::FindTestServer();
    const char* metadata = std::getenv("TAX_TEST_SERVER_METADATA_PASSWORD");
    if (!Server || !metadata || !*metadata)
      GTEST_SKIP() << "no test server prepared by scripts/server-setup (scripts/test-server start)";
    FPreviousDialogs = SetDialogService(&Dialogs);
    FProgramFile = ProgramFileName();
    SetProgramFileName(DataFolder() + "QV");
    // The workstation's step, as the README gives it.
    const std::string command = "bash '" + std::string(TAX_SOURCE_DIR) + "/scripts/workstation-setup' >/dev/null";
    FILE* setup = popen(command.c_str(), "w");
    ASSERT_NE(setup, nullptr);
    fprintf(setup, "%s\n", metadata);
    ASSERT_EQ(pclose(setup), 0);
    MachineOptionsFile = std::make_unique<TMavrelIniFile>(DefaultMachinePath(), "Mac");
    AppOptionsFile = std::make_unique<TMavrelIniFile>(ConfigFolder() + "app.ini", "App");
    ListTaxScripts();
    AssignDefaults("vns", "<local>", "qv");
    SetApplicationExceptionHandler([this](const std::exception& error) { Errors.push_back(error.what()); });
    StartStorageUnit();
    Prepared = true;
  }

  void TearDown() override {
    if (Prepared) {
      CleanUp();
      EndStorageUnit();
      SetApplicationExceptionHandler({});
      AppOptionsFile.reset();
      MachineOptionsFile.reset();
      SetProgramFileName(FProgramFile);
      SetDialogService(FPreviousDialogs);
    }
    MetadataTest::TearDown();
  }

  // What the walk made on the shared server goes again: the database, the
  // aliases and archives, the accounts and their right to create databases.
  void CleanUp() {
    try {
      TQorDbAliasService aliases;
      aliases.SetSuite("vns");
      aliases.SetServerName(Server->host);
      if (const std::string path = aliases.AliasPath(Database); !path.empty()) {
        try {
          Server->Connect(path, Server->login.user, Server->login.password)->DropDatabase();
        } catch (const std::exception&) {
          // Never made.
        }
        // A restore keeps the database it replaced under another name.
        const std::string live = db::SplitDatabaseName(path).path;
        for (const std::string& name : DatabaseNamesOf(live)) {
          std::error_code ignored;
          if (name != live) std::filesystem::remove(name, ignored);
        }
      }
      // Only the server's administrators change the aliases and archives.
      auto metadata = Server->Connect(MetadataDatabaseFileName, Server->login.user, Server->login.password);
      {
        db::Transaction transaction(*metadata);
        transaction.Start();
        db::Statement archives(*metadata, "select ARCHIVE_PATH from DB_ARCHIVES where ALIAS_NAME = :A", &transaction);
        archives.ParamByName("A").SetString(Database);
        for (archives.Execute(); !archives.Eof(); archives.Next())
          std::filesystem::remove(archives.Fields(0).AsString());
        archives.Close();
        for (const std::string& sql : {std::string("delete from DB_ARCHIVES where ALIAS_NAME = :A"),
                                       std::string("delete from DB_ALIASES where ALIAS_NAME = :A")})
          for (const std::string& name : {Database, Taken}) {
            db::Statement remove(*metadata, sql, &transaction);
            remove.ParamByName("A").SetString(name);
            remove.Execute();
          }
        transaction.Commit();
      }
      auto administrator = Server->Connect(MetadataDatabaseFileName, Server->login.user, Server->login.password);
      for (const TOfficeUser& user : Users) {
        try {
          administrator->ExecuteImmediate("revoke create database from user " + user.Name);
        } catch (const std::exception&) {
          // Never given.
        }
        try {
          Server->Accounts().Delete(user.Name, Server->host);
        } catch (const std::exception&) {
          // Never made.
        }
      }
    } catch (const std::exception& error) {
      ADD_FAILURE() << "cleaning up: " << error.what();
    }
  }

  // The server, typed in File New's wizard: its accounts are read with its
  // administrator's password.
  void TypeServer(TQORNewDatabaseForm& wizard) {
    Dialogs.QueueInputQueryAnswer(true, Server->login.password);
    QLineEdit* server = wizard.ServersComboBox->lineEdit();
    server->clear();
    QTest::keyClicks(server, QString::fromStdString(Server->host));
    QTest::keyClick(server, Qt::Key_Return);
    // The shared test server holds other tests' accounts, which a county's
    // new server does not: they leave the list.
    auto& rows = wizard.DataModule().UsersCDS.MutableRows();
    std::erase_if(rows, [&](const TAuthUser& row) { return row.UserCode.find(Suffix) == std::string::npos; });
    wizard.DataModule().GroupUsersCDS.Clear();
    wizard.frameUsers->ReloadUserListView();
  }

  // The office's users, each added on the wizard's user page with his groups.
  void AddOfficeUsers(TQORNewDatabaseForm& wizard) const {
    for (const TOfficeUser& added : Users) {
      OnModalOf<TQorIbxAuthUserForm>([&added](TQorIbxAuthUserForm& user) {
        QTest::keyClicks(user.UserNameEdit, QString::fromStdString(added.Name));
        user.PasswordEdit->setText(QString::fromStdString(added.Password));
        user.ConfirmPasswordEdit->setText(QString::fromStdString(added.Password));
        user.OkButton->click();
      });
      wizard.frameUsers->InsertUser();
      OnModalOf<TQorDualDialogForm>([&added](TQorDualDialogForm& assign) {
        for (const char* group : added.Groups) {
          const auto found = assign.AllItemsListBox->findItems(group, Qt::MatchExactly);
          ASSERT_EQ(found.size(), 1) << group;
          assign.AllItemsListBox->setCurrentItem(found[0]);
          assign.AddButton->click();
        }
        assign.OkButton->click();
      });
      wizard.frameUsers->AssignGroups();
    }
  }

  // On the wizard's user page, as the window system delivers a clerk's
  // input: a click on the user's row, Alt+G, and the groups moved over.
  static void GiveGroups(TQORNewDatabaseForm& wizard, const TOfficeUser& user) {
    QTreeWidget* list = wizard.frameUsers->UserListView;
    const auto found = list->findItems(QString::fromStdString(user.Name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << user.Name;
    const QPoint row = list->viewport()->mapTo(&wizard, list->visualItemRect(found[0]).center());
    QWindow* window = wizard.windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, {}, row);
    ASSERT_EQ(wizard.frameUsers->SelectedUser(), user.Name);
    OnModalOf<TQorDualDialogForm>([&user](TQorDualDialogForm& assign) {
      for (const char* group : user.Groups) {
        const auto found = assign.AllItemsListBox->findItems(group, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << group;
        assign.AllItemsListBox->setCurrentItem(found[0]);
        assign.AddButton->click();
      }
      assign.OkButton->click();
    });
    wizard.frameUsers->GroupsButton->click();
  }

  // The log-in dialog answered with the walk's database and the user.
  void LogIn(TQorIbxConnectForm& form, const TOfficeUser& who) const {
    auto* aliases = form.findChild<QListWidget*>("IbGdbListBox");
    const auto found = aliases->findItems(QString::fromStdString(Database), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << "the new database on the server";
    aliases->setCurrentItem(found[0]);
    auto* user = form.findChild<QLineEdit*>("UsernameEdit");
    user->clear();
    QTest::keyClicks(user, QString::fromStdString(who.Name));
    QTest::keyClicks(form.findChild<QLineEdit*>("PasswordEdit"), QString::fromStdString(who.Password));
    form.findChild<QPushButton*>("OkButton")->click();
  }

  std::optional<db::testing::TestServer> Server;
  TScriptedDialogService Dialogs;
  std::vector<std::string> Errors;
  const std::string Suffix = std::to_string(getpid());
  const std::string Database = "TAXW" + Suffix;
  const std::string Taken = "TAKEN" + Suffix;
  const std::vector<TOfficeUser> Users = {
      {"ADMA" + Suffix, "Admin A Pass", {"QV_ADMINS", "SY_ADMINS"}},
      {"ADMB" + Suffix, "Admin B Pass", {"QV_ADMINS", "SY_ADMINS"}},
      {"CLKA" + Suffix, "Clerk A Pass", {"QV_STAFF"}},
      {"CLKB" + Suffix, "Clerk B Pass", {"QV_STAFF"}},
      {"LOOK" + Suffix, "Looker Pass", {"QV_PUBLIC"}},
  };

 private:
  bool Prepared = false;
  IDialogService* FPreviousDialogs = nullptr;
  std::string FProgramFile;
};

size_t AskedWithCaption(const TScriptedDialogService& dialogs, const std::string& caption) {
  size_t count = 0;
  for (const TInputQueryRequest& request : dialogs.InputQueries()) count += request.Caption == caption;
  return count;
}

// On the server's own host, this computer's names ("<local>", "localhost")
// are that server: the log-in lists its aliases and opens them through it,
// and File New makes its database there, never a file of this computer's
// own engine.
TEST_F(ServerWalkTest, OnTheServersOwnHostTheNamesOfThisComputerAreTheServer) {
  const std::string port = Server->host.substr(Server->host.find('/') + 1);
  SetLocalServerPort(std::stoi(port));
  std::string path;
  {
    TQorDbFolderService folders;
    folders.SetSuite("vns");
    folders.SetServerName(Server->host);
    ASSERT_NE(folders.GetSuiteFolder(), nullptr) << "the folders row of the suite";
    path = folders.GetSuiteFolder()->DefaultAliasFolder + Database + ".fdb";
    TQorDbAliasService served;
    served.SetSuite("vns");
    served.SetServerName(Server->host);
    // Written by the server's administrator: his password is asked for.
    Dialogs.QueueInputQueryAnswer(true, Server->login.password);
    served.UpdateAlias(Database, path, true);
  }
  for (const char* local : {"<local>", "localhost"}) {
    SCOPED_TRACE(local);
    TQorDbAliasService aliases;
    aliases.SetSuite("vns");
    aliases.SetServerName(local);
    EXPECT_TRUE(aliases.AliasExists(Database, true));
    EXPECT_EQ(EngineDatabaseName(aliases.ServerAliasPath(Database)), "localhost/" + port + ":" + path);
    TQORNewDatabaseForm wizard;
    QLineEdit* server = wizard.ServersComboBox->lineEdit();
    server->selectAll();
    QTest::keyClicks(server, local);
    QTest::keyClick(server, Qt::Key_Return);
    EXPECT_NE(wizard.lblWhere->text().toStdString().find("will be made on the database server of this computer"),
              std::string::npos)
        << wizard.lblWhere->text().toStdString();
  }
  SetLocalServerPort(NoLocalServer);
}

TEST_F(ServerWalkTest, ACountyMakesItsDatabaseOnTheServerAndItsAdministratorsBackUpAndRestoreWithTheirOwnLogIns) {
  // The server holds what the one step made: the metadata log-in (this
  // workstation's password opens it), its alias, and the suite's folders.
  {
    TQorDbFolderService folders;
    folders.SetSuite("vns");
    folders.SetServerName(Server->host);
    ASSERT_NE(folders.GetSuiteFolder(), nullptr) << "the folders row of the suite";
    TQorDbAliasService aliases;
    aliases.SetSuite("vns");
    aliases.SetServerName(Server->host);
    // Another county database of this name is there already, which the
    // server's administrator recorded (his password is asked for).
    Dialogs.QueueInputQueryAnswer(true, Server->login.password);
    aliases.UpdateAlias(Taken, folders.GetSuiteFolder()->DefaultAliasFolder + Taken + ".fdb", true);
  }

  TQVMainForm window;
  window.ScriptFolder = TAX_SOURCE_DIR;
  ShowActive(&window);
  OnModalOf<TQorIbxConnectForm>(
      [](TQorIbxConnectForm& form) { form.findChild<QPushButton*>("CancelButton")->click(); });
  window.FileOpenActionExecute();

  const auto typeName = [](TQORNewDatabaseForm& wizard, const std::string& name) {
    wizard.edtDataBaseName->clear();
    QTest::keyClicks(wizard.edtDataBaseName, QString::fromStdString(name));
    wizard.NextButton->click();
  };
  bool cameBack = false;
  OnModalOf<TQORNewDatabaseForm>([&](TQORNewDatabaseForm& wizard) {
    TypeServer(wizard);
    wizard.edtOrganization->setText("Sample County");
    typeName(wizard, Taken);
    ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.UserPage);
    AddOfficeUsers(wizard);
    SaveScreenshot(&wizard, "server_walk_1_users");
    // The name is refused; the wizard comes back as it was.
    OnModalOf<TQORNewDatabaseForm>([&](TQORNewDatabaseForm& again) {
      cameBack = true;
      SaveScreenshot(&again, "server_walk_2_back_with_the_users");
      EXPECT_EQ(again.PageControl->currentWidget(), again.UserPage);
      EXPECT_EQ(again.frameUsers->UserListView->topLevelItemCount(), static_cast<int>(Users.size()));
      EXPECT_EQ(again.DataModule().GroupUsersCDS.Count(), 7);
      EXPECT_EQ(again.DataModule().PasswordSH.Values(Users[2].Name), Users[2].Password);
      EXPECT_TRUE(again.edtDataBaseName->isEnabled());
      again.BackButton->click();
      typeName(again, Database);
      ASSERT_TRUE(again.FinishButton->isEnabled());
      again.FinishButton->click();
    });
    wizard.FinishButton->click();
  });
  OnModalOf<TQorIbxConnectForm>([&](TQorIbxConnectForm& form) { LogIn(form, Users[0]); });
  window.FileNewActionExecute();

  EXPECT_TRUE(cameBack);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("A database named \"" + Taken + "\" already exists on the server"), std::string::npos)
      << Errors[0];
  // Once for the walk, after once for each alias recorded before it.
  EXPECT_EQ(AskedWithCaption(Dialogs, AdministratorPasswordCaption), 2u);
  ASSERT_TRUE(window.DatabaseConnected()) << "the first administrator logged in";
  const std::string database = QorIbxDataModule->IBDatabase().DatabaseName();
  EXPECT_EQ(database.rfind(Server->host + ":", 0), 0u) << database;
  struct Standing {
    size_t User;
    TAdministratorStanding Expected;
  };
  for (const TOfficeUser& user : Users)
    EXPECT_TRUE(Server->Account(user.Name)) << "the server account of " << user.Name;
  for (const Standing& standing :
       {Standing{0, TAdministratorStanding::Administrator}, Standing{1, TAdministratorStanding::Administrator},
        Standing{2, TAdministratorStanding::NotAdministrator}, Standing{4, TAdministratorStanding::NotAdministrator}})
    EXPECT_EQ(AdministratorStanding(database, Users[standing.User].Name, Users[standing.User].Password),
              standing.Expected)
        << Users[standing.User].Name;

  // Backup Data and an archive (as an import makes one), with the first
  // administrator's own log-in: nothing asked.
  const std::size_t queries = Dialogs.InputQueries().size();
  {
    TQorIbxBackupForm backup;
    backup.edtBackupFileName->setText(QString::fromStdString(DataFolder() + "walk.bck"));
    Dialogs.QueueMessageAnswer(mrOk);
    backup.OKButtonClick();
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "walk.bck"));
  }
  window.UnattendedBackup("", "Before the walk's restore");
  EXPECT_EQ(Dialogs.InputQueries().size(), queries);
  ASSERT_EQ(Errors.size(), 1u) << Errors.back();
  window.FileCloseActionExecute();

  // The other administrator restores the archive with his own log-in.
  {
    TQorMavrelMetadataRestoreForm restore;
    restore.show();
    auto* aliases = restore.findChild<QListWidget*>("IbGdbListBox");
    const auto found = aliases->findItems(QString::fromStdString(Database), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(aliases->viewport(), Qt::LeftButton, {}, aliases->visualItemRect(found[0]).center());
    auto* archives = restore.findChild<QListWidget*>("IbArchivesListBox");
    ASSERT_EQ(archives->count(), 1);
    archives->setCurrentRow(0);
    restore.FormUpdateUIAction();
    Dialogs.QueueInputQueryAnswer(true, Users[1].Name);
    Dialogs.QueueInputQueryAnswer(true, Users[1].Password);
    Dialogs.QueueMessageAnswer(mrOk);
    restore.findChild<QPushButton*>("OKButton")->click();
    ASSERT_TRUE(RunEventsUntil([&] { return !restore.isVisible(); }));
    ASSERT_FALSE(Dialogs.Messages().empty());
    const std::string words = Dialogs.Messages().back().Message;
    EXPECT_EQ(
        words.rfind(std::string(RestoreFinishedMessage) + "  The database '" + Database + "' is the restored ", 0), 0u)
        << words;
    EXPECT_NE(words.find("The database it replaced is kept as "), std::string::npos) << words;
  }
  ASSERT_EQ(Dialogs.InputQueries().size(), queries + 2);
  EXPECT_EQ(Dialogs.InputQueries()[queries].Caption, AdministratorLogInCaption);
  EXPECT_EQ(AskedWithCaption(Dialogs, AdministratorPasswordCaption), 2u) << "never again";
  // A restore on a server goes into the database's other name, where the
  // alias now points.
  const std::string livePath = db::SplitDatabaseName(database).path;
  const std::string restoredName = database.substr(0, database.size() - livePath.size()) + OtherDatabasePath(livePath);
  EXPECT_TRUE(std::filesystem::exists(livePath)) << "the replaced database is kept under its old name";
  EXPECT_EQ(AdministratorStanding(restoredName, Users[0].Name, Users[0].Password),
            TAdministratorStanding::Administrator)
      << "the restored database opens, with its users";
  // The engine made the restored database as the one who restored it.
  auto restored = Server->Connect(OtherDatabasePath(livePath), Server->login.user, Server->login.password);
  db::Transaction reading(*restored);
  reading.Start();
  db::Statement owner(*restored, "select trim(MON$OWNER) from MON$DATABASE", &reading);
  owner.Execute();
  EXPECT_EQ(owner.Fields(0).AsString(), Users[1].Name);
  EXPECT_EQ(Errors.size(), 1u) << Errors.back();
}

// An office's next database: the server's accounts exist (its staff, made
// for its first database), File > New lists them, two are given their
// groups on User Setup with the keys, and Finish makes the database with its
// staff, each account keeping its password.
TEST_F(ServerWalkTest, TheOfficesNextDatabaseIsMadeWithTheServersAccountsInTheirGroups) {
  for (const TOfficeUser& user : Users) {
    db::ServerUser account;
    account.userName = user.Name;
    account.password = user.Password;
    account.firstName = "Staff";
    account.lastName = user.Name;
    Server->Accounts().Add(account, Server->host);
  }
  TQVMainForm window;
  window.ScriptFolder = TAX_SOURCE_DIR;
  ShowActive(&window);
  OnModalOf<TQorIbxConnectForm>(
      [](TQorIbxConnectForm& form) { form.findChild<QPushButton*>("CancelButton")->click(); });
  window.FileOpenActionExecute();
  const TOfficeUser& administrator = Users[0];
  const TOfficeUser& clerk = Users[2];
  OnModalOf<TQORNewDatabaseForm>([&](TQORNewDatabaseForm& wizard) {
    ASSERT_TRUE(RunEventsUntil([&] { return wizard.ServersComboBox->lineEdit()->hasFocus(); }));
    TypeServer(wizard);
    ASSERT_EQ(wizard.frameUsers->UserListView->topLevelItemCount(), static_cast<int>(Users.size()));
    // Enter took the server and went on to the name; there it presses Next.
    ASSERT_EQ(QApplication::focusWidget(), wizard.edtDataBaseName);
    QTest::keyClicks(wizard.edtDataBaseName, QString::fromStdString(Database));
    QTest::keyClick(wizard.windowHandle(), Qt::Key_Return);
    ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.UserPage);
    EXPECT_EQ(QApplication::focusWidget(), wizard.frameUsers->UserListView)
        << "the user page starts on the list of the server's accounts";
    GiveGroups(wizard, administrator);
    GiveGroups(wizard, clerk);
    EXPECT_EQ(wizard.DataModule().GroupUsersCDS.Count(), 3);
    ASSERT_TRUE(wizard.FinishButton->isEnabled());
    wizard.FinishButton->click();
  });
  OnModalOf<TQorIbxConnectForm>([&](TQorIbxConnectForm& form) { LogIn(form, clerk); });
  window.FileNewActionExecute();

  EXPECT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_TRUE(window.DatabaseConnected()) << "the clerk logged in with his password";
  const std::string database = QorIbxDataModule->IBDatabase().DatabaseName();
  window.FileCloseActionExecute();
  EXPECT_EQ(AdministratorStanding(database, administrator.Name, administrator.Password),
            TAdministratorStanding::Administrator);
  auto made = Server->Connect(db::SplitDatabaseName(database).path, Server->login.user, Server->login.password);
  db::Transaction reading(*made);
  reading.Start();
  const auto column = [&](const std::string& sql) {
    std::vector<std::string> values;
    db::Statement query(*made, sql, &reading);
    for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
    return values;
  };
  // The accounts given a group are the database's users; the others are not.
  std::vector<std::string> staff{administrator.Name, clerk.Name};
  std::sort(staff.begin(), staff.end());
  EXPECT_EQ(column("select trim(user_code) from sy_ath_users where user_code like '%" + Suffix + "' order by 1"),
            staff);
  EXPECT_EQ(
      column("select trim(user_code) || '=' || trim(group_code) from sy_ath_groups_users where user_code like '%" +
             Suffix + "' order by 1"),
      (std::vector<std::string>{administrator.Name + "=QV_ADMINS", administrator.Name + "=SY_ADMINS",
                                clerk.Name + "=QV_STAFF"}));
}

// A clerk works in QV on one workstation while an administrator, on another
// connection to the server, moves him to the look-only group with the
// Security save: the save ends the clerk's session, his next call tells him
// so in the refusal's words and closes the database, and logged in again his
// window no longer offers the pay list nor the posting of e-payments.
TEST_F(ServerWalkTest, AClerkDemotedOnAnotherWorkstationIsToldAtHisNextCallAndLogsInAgainToHisNewRights) {
  // The tasks as the installation ships them.
  ApplyOptionUpgradeScript(*AppOptionsFile, std::string(TAX_SOURCE_DIR) + "/schema/options/App.ism");
  TQVMainForm window;
  window.ScriptFolder = TAX_SOURCE_DIR;
  ShowActive(&window);
  OnModalOf<TQorIbxConnectForm>(
      [](TQorIbxConnectForm& form) { form.findChild<QPushButton*>("CancelButton")->click(); });
  window.FileOpenActionExecute();
  OnModalOf<TQORNewDatabaseForm>([&](TQORNewDatabaseForm& wizard) {
    TypeServer(wizard);
    wizard.edtOrganization->setText("Sample County");
    wizard.edtDataBaseName->clear();
    QTest::keyClicks(wizard.edtDataBaseName, QString::fromStdString(Database));
    wizard.NextButton->click();
    ASSERT_EQ(wizard.PageControl->currentWidget(), wizard.UserPage);
    AddOfficeUsers(wizard);
    wizard.FinishButton->click();
  });
  const TOfficeUser& clerk = Users[2];
  OnModalOf<TQorIbxConnectForm>([&](TQorIbxConnectForm& form) { LogIn(form, clerk); });
  window.FileNewActionExecute();
  ASSERT_TRUE(window.DatabaseConnected()) << (Errors.empty() ? "" : Errors.back());

  const auto offered = [&] {
    bool payList = false;
    for (int i = 0; i < window.lbTasks->count(); ++i)
      payList = payList || window.lbTasks->item(i)->text() == "Pay List";
    return std::pair{payList, TQORMainForm::ClassPermitted("TQVPostEscrowToolForm")};
  };
  ASSERT_EQ(offered(), std::pair(true, true));

  {
    TQorDbAliasService aliases;
    aliases.SetSuite("vns");
    aliases.SetServerName(Server->host);
    auto administrator = Server->Connect(aliases.AliasPath(Database), Users[0].Name, Users[0].Password);
    TQorIbxAuthDataModule rights(*administrator, "qv",
                                 [](db::Database&) { return std::unique_ptr<IServerAccounts>(); });
    rights.SetUserGroupsByUser(clerk.Name, TStringList{clerk.Name + "=QV_PUBLIC"});
    rights.SaveAuthDefs();
  }
  // His next call: the Tax Receipts screen, chosen with its key.
  const std::size_t firstMessage = Dialogs.Messages().size();
  Dialogs.QueueMessageAnswer(mrOk);
  window.lbTasks->setFocus();
  QTest::keyClick(window.lbTasks, Qt::Key_F4);
  EXPECT_TRUE(RunEventsUntil([&] { return !window.DatabaseConnected(); }));
  ASSERT_EQ(Dialogs.Messages().size(), firstMessage + 1);
  EXPECT_EQ(Dialogs.Messages().back().Message,
            "Your rights were changed by an administrator: nothing was saved. Log in again to go on with your new "
            "rights.");
  OnModalOf<TQorIbxConnectForm>([&](TQorIbxConnectForm& form) { LogIn(form, clerk); });
  window.FileOpenActionExecute();
  ASSERT_TRUE(window.DatabaseConnected()) << (Errors.empty() ? "" : Errors.back());
  EXPECT_EQ(offered(), std::pair(false, false));
  SaveScreenshot(&window, "server_walk_clerk_demoted");
  EXPECT_TRUE(Errors.empty()) << (Errors.empty() ? "" : Errors.front());
  window.FileCloseActionExecute();
}

}  // namespace
