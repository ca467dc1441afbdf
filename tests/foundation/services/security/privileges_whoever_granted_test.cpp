// The privileges a save leaves do not depend on who granted before: a user
// an administrator demotes or removes loses his writes whoever gave them,
// and a demoted security administrator keeps no way back. Run on the test
// run's Firebird server, where users log in with passwords; without one, on
// the embedded engine, which applies the same privileges.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>

#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/dbtesting/test_server.h"
#include "support/foundation/services/security_database.h"
#include "support/schema/tax_schema.h"

namespace {

class PrivilegesWhoeverGrantedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = db::testing::FindTestServer();
    std::filesystem::permissions(Folder.Path(), std::filesystem::perms::all);
    const std::string suffix = Server ? std::to_string(getpid()) : "";
    AdminA = "QVADMINA" + suffix;
    AdminB = "QVADMINB" + suffix;
    Security = "QVSECC" + suffix;
    Demoted = "QVCLERKD" + suffix;
    Removed = "QVCLERKR" + suffix;
    if (Server)
      for (const std::string& name : {AdminA, AdminB, Security, Demoted, Removed})
        Server->Accounts().Add({name, Password, "", "", "", false}, Server->host);
  }

  void TearDown() override {
    if (!Server) return;
    for (const std::string& name : {AdminA, AdminB, Security, Demoted, Removed}) {
      try {
        Server->Accounts().Delete(name, Server->host);
      } catch (const std::exception&) {
        // Already gone.
      }
    }
  }

  std::string Owner() const { return Server ? Server->login.user : db::testing::TestUser; }

  // A connection of User to the case's database, asking for Role when given.
  std::unique_ptr<db::Database> Connect(const std::string& user, const std::string& role = {}) const {
    const bool owner = user == Owner();
    std::unique_ptr<db::Database> database;
    if (Server) {
      database = Server->Connect(Path, user, owner ? Server->login.password : Password, false);
    } else {
      database = std::make_unique<db::Database>();
      db::testing::UseTestDatabase(*database, Path);
      database->SetParam("user_name", user);
    }
    if (!role.empty()) database->SetParam("sql_role_name", role);
    database->Connect();
    return database;
  }

  void Execute(const std::string& user, const std::vector<std::string>& statements, const std::string& role = {}) {
    auto database = Connect(user, role);
    for (const std::string& sql : statements) database->ExecuteImmediate(sql);
  }

  // Whether User may run the statement (its changes are rolled back). The
  // connection is kept for the next question until Reconnect.
  bool CanRun(const std::string& user, const std::string& sql, const std::string& role = {}) {
    std::unique_ptr<db::Database>& connection = FConnections[user + "/" + role];
    if (!connection) connection = Connect(user, role);
    return MayRun(*connection, sql);
  }
  // Later questions log in again and so meet the privileges as they are now.
  void Reconnect() { FConnections.clear(); }

  // The rights module of User, without the server's accounts.
  static std::unique_ptr<TQorIbxAuthDataModule> Module(db::Database& connection) {
    auto module = std::make_unique<TQorIbxAuthDataModule>(
        connection, "qv", [](db::Database&) { return std::unique_ptr<IServerAccounts>(); });
    module->SetErrorReporter([](const std::exception& error) { ADD_FAILURE() << error.what(); });
    return module;
  }

  void GrantAs(const std::string& user) {
    auto connection = Connect(user);
    Module(*connection)->GrantDbRights();
  }

  std::optional<db::testing::TestServer> Server;
  db::testing::TempFolder Folder;
  std::string Path;
  const std::string Password = "pw1Rights";
  std::string AdminA, AdminB, Security, Demoted, Removed;

 private:
  std::map<std::string, std::unique_ptr<db::Database>> FConnections;
};

TEST_F(PrivilegesWhoeverGrantedTest, ADemotedOrRemovedUserLosesHisWritesAndADemotedSecurityAdministratorStaysOut) {
  if (!Server) std::cout << "[ NOTE     ] no Firebird server in this run: the table runs on the embedded engine\n";
  const std::string bills = "update TAXBILLDETAILS set PAID_CURRENT = PAID_CURRENT";
  const std::string promote =
      "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Security + "')";
  for (const bool byAdministratorA : {false, true}) {
    SCOPED_TRACE(byAdministratorA ? "granted before by administrator A" : "granted before by SYSDBA");
    Path = Folder.File(byAdministratorA ? "tax-a.fdb" : "tax-sysdba.fdb");
    TaxSchemaTemplate().CopyTo(Path);
    std::vector<std::string> setup;
    for (const std::string& user : {AdminA, AdminB, Security, Demoted, Removed})
      setup.push_back("insert into SY_ATH_USERS values ('" + user + "', 'First', 'Last')");
    for (const std::string& admin : {AdminA, AdminB, Security})
      setup.push_back("insert into SY_ATH_GROUPS_USERS values ('sy_admins', '" + admin + "')");
    for (const std::string& staff : {Security, Demoted, Removed})
      setup.push_back("insert into SY_ATH_GROUPS_USERS values ('QV_STAFF', '" + staff + "')");
    Execute(Owner(), setup);
    GrantAs(Owner());

    // Besides a save's grants, grants of every kind made by hand: writes
    // with the grant option, a write on the security tables, the role.
    const std::string grantor = byAdministratorA ? AdminA : Owner();
    if (byAdministratorA) {
      // Everyone's privileges but A's own granted again by A.
      std::vector<std::string> revokes;
      for (const std::string& user : {AdminB, Security, Demoted, Removed})
        revokes.push_back("revoke all on all from user " + user);
      Execute(AdminA, revokes, "RDB$ADMIN");
      GrantAs(AdminA);
    }
    Execute(grantor,
            {"grant all on TAXBILLDETAILS to user " + Demoted + ", user " + Removed + " with grant option",
             "grant insert on SY_ATH_GROUPS_USERS to user " + Security + " with grant option",
             "grant \"RDB$ADMIN\" to user " + Security},
            byAdministratorA ? "RDB$ADMIN" : "");
    ASSERT_TRUE(CanRun(Demoted, bills));
    Reconnect();

    // Administrator B demotes the clerk to the look-only group, removes the
    // other and takes the security administrator out of the administrators.
    {
      auto connection = Connect(AdminB);
      connection->ExecuteImmediate("delete from SY_ATH_GROUPS_USERS where GROUP_CODE = 'sy_admins' and USER_CODE = '" +
                                   Security + "'");
      auto module = Module(*connection);
      module->SetUserGroupsByUser(Demoted, TStringList{Demoted + "=QV_PUBLIC"});
      module->DeleteUser(Removed);
      module->SaveAuthDefs();
    }

    EXPECT_TRUE(CanRun(Demoted, "select count(*) from PARCELS")) << "a look-only user still reads";
    EXPECT_FALSE(CanRun(Demoted, bills));
    EXPECT_FALSE(CanRun(Demoted, "grant update on TAXBILLDETAILS to user " + Removed));
    EXPECT_FALSE(CanRun(Removed, bills));
    EXPECT_FALSE(CanRun(Removed, "select count(*) from PARCELS"));
    EXPECT_TRUE(CanRun(Security, bills)) << "still a member of the staff";
    for (const std::string& role : {std::string(), std::string("RDB$ADMIN")}) {
      EXPECT_FALSE(CanRun(Security, promote, role)) << role;
      EXPECT_FALSE(CanRun(Security, "grant \"RDB$ADMIN\" to user " + Security, role)) << role;
      EXPECT_FALSE(CanRun(Security, "grant update on TAXBILLDETAILS to user " + Demoted, role)) << role;
    }
    EXPECT_TRUE(CanRun(AdminB, promote)) << "an administrator still administers";

    Reconnect();
    if (Server) Connect(Owner())->DropDatabase();
  }
}

}  // namespace
