// The privileges a save leaves do not depend on who granted before: a user
// an administrator demotes or removes loses his writes whoever gave them,
// and a demoted security administrator keeps no way back. Run on the test
// run's Firebird server, where users log in with passwords; without one, on
// the embedded engine, which applies the same privileges.
#include <gtest/gtest.h>

#include "users_of_one_database.h"

namespace {

class PrivilegesWhoeverGrantedTest : public UsersOfOneDatabaseTest {
 protected:
  void SetUp() override {
    UsersOfOneDatabaseTest::SetUp();
    GivenAccounts({"QVADMINA", "QVADMINB", "QVSECC", "QVCLERKD", "QVCLERKR"});
    AdminA = Name("QVADMINA");
    AdminB = Name("QVADMINB");
    Security = Name("QVSECC");
    Demoted = Name("QVCLERKD");
    Removed = Name("QVCLERKR");
  }

  std::string AdminA, AdminB, Security, Demoted, Removed;
};

TEST_F(PrivilegesWhoeverGrantedTest, ADemotedOrRemovedUserLosesHisWritesAndADemotedSecurityAdministratorStaysOut) {
  NoteEngine();
  const std::string bills = "update TAXBILLDETAILS set PAID_CURRENT = PAID_CURRENT";
  const std::string promote =
      "insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('sy_admins', '" + Security + "')";
  for (const bool byAdministratorA : {false, true}) {
    SCOPED_TRACE(byAdministratorA ? "granted before by administrator A" : "granted before by SYSDBA");
    GivenDatabase(byAdministratorA ? "tax-a.fdb" : "tax-sysdba.fdb");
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
    // Routines that change data are run only by users whose rights change
    // data; those that only read stay everyone's.
    const struct {
      const char* routine;
      bool writes;
    } routines[] = {{"JX_TAXPAY_POSTPAYMENT_EXEC_UI", true}, {"EPAYMENTBATCH_D", true},
                    {"JX_RECEIPT_VOID_EXEC", true},          {"TAX_RULES", true},
                    {"RPT_PARCEL_SELECTION", false},         {"JX_RPT_PARCELNOTES_EXEC", false}};
    for (const auto& r : routines) {
      const auto executes = [&](const std::string& user) {
        return Column("select count(*) from RDB$USER_PRIVILEGES where RDB$PRIVILEGE = 'X' and RDB$USER = '" + user +
                      "' and RDB$RELATION_NAME = '" + r.routine + "'") == std::vector<std::string>{"1"};
      };
      EXPECT_EQ(executes(Demoted), !r.writes) << r.routine;
      EXPECT_TRUE(executes(Security)) << r.routine;
    }
    EXPECT_TRUE(CanRun(Security, bills)) << "still a member of the staff";
    for (const std::string& role : {std::string(), std::string("RDB$ADMIN")}) {
      EXPECT_FALSE(CanRun(Security, promote, role)) << role;
      EXPECT_FALSE(CanRun(Security, "grant \"RDB$ADMIN\" to user " + Security, role)) << role;
      EXPECT_FALSE(CanRun(Security, "grant update on TAXBILLDETAILS to user " + Demoted, role)) << role;
    }
    EXPECT_TRUE(CanRun(AdminB, promote)) << "an administrator still administers";
  }
}

}  // namespace
