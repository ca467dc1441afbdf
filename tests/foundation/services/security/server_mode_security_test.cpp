/*
 * One user is taken through its whole life against a live Firebird server: added with a password
 * and a group, logged in, then deleted. The fixture copies the schema template, seeds one group
 * with one right and creates a server account that the copy has no row for. The test edits the
 * rights module's lists in memory, lets SaveAuthDefs carry them to tables and server, and checks
 * the outcome through separate connections. Without a server the test is skipped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/db/server_users.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_server.h"
#include "support/foundation/services/security_database.h"
#include "support/schema/tax_schema.h"

namespace {

// Users, groups and rights of a database on the test run's Firebird server,
// whose accounts the module keeps as the logged-in administrator.
class ServerModeSecurityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = db::testing::FindTestServer();
    if (!Server) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
    // The server is a process of its own, possibly under another system account, and must be able
    // to open the database file in this folder.
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms::all);
    // Accounts belong to the server and not to one database, so the process id keeps parallel runs
    // from meeting each other's names.
    Clerk = "QVSEC" + std::to_string(getpid());
    Bystander = "QVBYSTANDER" + std::to_string(getpid());
    Previous = SetDialogService(&Dialogs);

    // The schema's template, copied where the server opens it: running the
    // scripts through the server would only repeat what the template did.
    TaxSchemaTemplate().CopyTo(Folder.File("tax.fdb"));
    Admin = Connect(Server->login.user, Server->login.password);
    for (const char* sql : {"insert into sy_ath_groups values ('QV_CLERKS', 'Clerks')",
                            "insert into sy_ath_rights values ('QV_Cashier', 'Take payments')",
                            "insert into sy_ath_groups_rights values ('QV_CLERKS', 'QV_Cashier')"})
      Admin->ExecuteImmediate(sql);
    // Only the server learns of this account; no row is written for it in the database, which is
    // what later makes it a new user.
    Accounts().Add({Bystander, "bystander1", "", "", "", false}, Server->host);
  }

  void TearDown() override {
    // GoogleTest calls TearDown after a skipped SetUp too, when neither the dialog service nor a
    // database has been set up.
    if (!Server) return;
    SetDialogService(Previous);
    for (const std::string& name : {Clerk, Bystander}) {
      try {
        Accounts().Delete(name, Server->host);
      } catch (const std::exception&) {
        // Already gone.
      }
    }
    // Firebird refuses to drop a database that another connection still uses, so the fixture's own
    // goes first.
    Admin.reset();
    auto owner = Connect(Server->login.user, Server->login.password);
    owner->DropDatabase();
  }

  std::unique_ptr<db::Database> Connect(const std::string& user, const std::string& password, bool open = true) const {
    return Server->Connect(Folder.File("tax.fdb"), user, password, open);
  }
  db::ServerUsers Accounts() const { return Server->Accounts(); }
  std::optional<db::ServerUser> Account(const std::string& name) const { return Server->Account(name); }

  std::optional<db::testing::TestServer> Server;
  db::testing::TempFolder Folder;
  std::string Clerk;
  std::string Bystander;
  TScriptedDialogService Dialogs;
  IDialogService* Previous = nullptr;
  std::unique_ptr<db::Database> Admin;
};

TEST_F(ServerModeSecurityTest, AUserAddedWithAPasswordLogsInWithTheRightsOfItsGroupsUntilDeleted) {
  std::vector<std::string> errors;
  auto admin = Connect(Server->login.user, Server->login.password);
  TQorIbxAuthDataModule auth(*admin, "qv");
  // Errors are gathered rather than thrown, so each save is followed by a look at this list.
  auth.SetErrorReporter([&](const std::exception& error) { errors.push_back(error.what()); });
  // Server accounts that this database does not know are listed as new users.
  ASSERT_NE(auth.UsersCDS.Locate(Bystander), nullptr);
  EXPECT_TRUE(auth.UsersCDS.Locate(Bystander)->IsNew);

  auth.UsersCDS.Append({Clerk, "Cora", "Clerk", true, true});
  // Passwords and groups are both given as name=value lines that begin with the user's code.
  auth.PasswordSH.GetStrings().Add(Clerk + "=clerkpw1");
  auth.SetUserGroupsByUser(Clerk, TStringList{Clerk + "=QV_CLERKS"});
  auth.SaveAuthDefs();
  // The text after << is evaluated only when the assertion fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_TRUE(Account(Clerk).has_value());
  EXPECT_EQ(Account(Clerk)->firstName, "Cora");

  {
    auto clerkConnection = Connect(Clerk, "clerkpw1");
    TQorIbxAuthDataModule clerk(*clerkConnection, "qv");
    // The right was stored as QV_Cashier and reaches the clerk only through QV_CLERKS, so this
    // checks both the group path and that case does not matter.
    EXPECT_TRUE(clerk.Permits("QV_CASHIER"));
    EXPECT_TRUE(clerk.IsAppMember("QV"));
    EXPECT_FALSE(clerk.Permits("sy_admin_auth"));
  }

  auth.DeleteUser(Clerk);
  // The answer is queued ahead of the save, so that it is waiting when the dialog service is
  // asked.
  Dialogs.QueueMessageAnswer(mrYes);
  auth.SaveAuthDefs();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_FALSE(Account(Clerk).has_value());
  // The save removes the deleted user's account alone: one the database has no row for and the
  // administrator's own both stay.
  EXPECT_TRUE(Account(Bystander).has_value());
  EXPECT_TRUE(Account(Server->login.user).has_value());
}

}  // namespace
