/*
 * Checks that GrantDbRights turns group memberships into database privileges by running the lines
 * of a view, and takes them back from a user left in no group. The fixture starts with two clerks,
 * of whom only CLERK1 is in a group. Tests change the security rows or the view first, call
 * GrantDbRights next, and then probe over new connections made as the user in question.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/services/logging/log_file.h"

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "security_database.h"

namespace {

class PrivilegeGrantsTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override { GivenClerks(); }

  // Whether User may read the table.
  bool CanRead(const std::string& user, const std::string& table) const {
    try {
      // Column opens a connection of its own for the user, so each probe sees the privileges as
      // they stand now; any exception counts as no.
      Column("select count(*) from " + table, user);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  bool CanInsertUser(const std::string& user) const {
    return CanRun(user, "insert into sy_ath_users (user_code) values ('INTRUDER')");
  }

  // Whether User may run the statement (its changes are rolled back).
  bool CanRun(const std::string& user, const std::string& sql) const {
    // Outside the try block: a user who cannot connect at all ends the test with an error instead
    // of passing as a refusal.
    auto connection = Connect(user);
    try {
      db::Transaction transaction(*connection);
      db::Statement statement(*connection, sql, &transaction);
      statement.Execute();
      transaction.Rollback();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
};

TEST_F(PrivilegeGrantsTest, MembersOfAGroupGetThePrivilegesAndOnlyAdministratorsChangeSecurity) {
  Execute({"insert into sy_ath_users values ('BOSS', 'Bo', 'Boss')",
           "insert into sy_ath_groups_users values ('sy_admins', 'BOSS')"});
  EXPECT_FALSE(CanRead("CLERK1", "PARCELS"));

  auto admin = Connect("SYSDBA");
  Module(*admin)->GrantDbRights();
  // The message is built only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(ReportedErrors.empty()) << ReportedErrors.front();

  EXPECT_TRUE(CanRead("CLERK1", "PARCELS"));
  EXPECT_TRUE(CanRead("CLERK1", "SY_ATH_USERS"));
  // The packages too: the payment steps live in them.
  EXPECT_TRUE(CanRun("CLERK1", "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER"));
  EXPECT_FALSE(CanRun("CLERK2", "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER"));
  EXPECT_FALSE(CanInsertUser("CLERK1"));
  EXPECT_TRUE(CanInsertUser("BOSS"));
  EXPECT_FALSE(CanRead("CLERK2", "PARCELS"));

  // An administrator may grant in turn what the program needs.
  Execute({"insert into sy_ath_groups_users values ('QV_CLERKS', 'CLERK2')"});
  // BOSS, a member of sy_admins, runs the grants this time; CLERK2 has just joined the group and
  // must gain access.
  auto boss = Connect("BOSS");
  Module(*boss)->GrantDbRights();
  EXPECT_TRUE(ReportedErrors.empty()) << ReportedErrors.front();
  EXPECT_TRUE(CanRead("CLERK2", "PARCELS"));
}

TEST_F(PrivilegeGrantsTest, AUserLeftInNoGroupLosesThePrivileges) {
  auto admin = Connect("SYSDBA");
  Module(*admin)->GrantDbRights();
  ASSERT_TRUE(CanRead("CLERK1", "PARCELS"));
  Execute({"delete from sy_ath_groups_users where user_code = 'CLERK1'"});
  Module(*admin)->GrantDbRights();
  EXPECT_FALSE(CanRead("CLERK1", "PARCELS"));
}

TEST_F(PrivilegeGrantsTest, OnlyGrantAndRevokeLinesRunAndEachFailureIsReported) {
  // Three lines replace the view's own: one that is no grant, one that fails on a missing table
  // and a good one last, which must still run after the two failures.
  Execute(
      {"create or alter view sy_ath_privilege_grants (sql_line) as "
       "select cast('DELETE FROM SY_ATH_GROUPS_USERS' as blob sub_type text) from rdb$database "
       "union all select 'GRANT SELECT ON NO_SUCH_TABLE TO USER CLERK9' from rdb$database "
       "union all select 'GRANT SELECT ON PARCELS TO USER CLERK9' from rdb$database"});
  const std::string previousLog = LogFileName;
  LogFileName = Folder.File("qv.log");
  auto admin = Connect("SYSDBA");
  Module(*admin)->GrantDbRights();

  std::ifstream log(LogFileName);
  const std::string logged((std::istreambuf_iterator<char>(log)), {});
  // Put back before the checks, so later code does not log into this test's folder.
  LogFileName = previousLog;
  EXPECT_NE(logged.find("refused, not a GRANT or REVOKE: DELETE FROM SY_ATH_GROUPS_USERS"), std::string::npos);
  ASSERT_EQ(ReportedErrors.size(), 2u);
  EXPECT_NE(ReportedErrors[0].find("DELETE FROM SY_ATH_GROUPS_USERS"), std::string::npos);
  EXPECT_NE(ReportedErrors[1].find("NO_SUCH_TABLE"), std::string::npos);
  // Had the DELETE run, this count would be 0.
  EXPECT_EQ(Column("select count(*) from sy_ath_groups_users").front(), "2");
  EXPECT_TRUE(CanRead("CLERK9", "PARCELS"));
}

}  // namespace

namespace {

// The stored functions compute from their arguments only: any user may call
// them, before and after the groups' grants (which name no function).
TEST_F(PrivilegeGrantsTest, AClerkCallsTheStoredFunctions) {
  for (bool granted : {false, true}) {
    if (granted) {
      auto admin = Connect("SYSDBA");
      Module(*admin)->GrantDbRights();
    }
    // The last argument is an end position, not a length: characters 4 to 6 of 12-345-001 are 345,
    // whereas six characters would be 345-00.
    EXPECT_EQ(Column("select SUBSTR255('12-345-001', 4, 6) from RDB$DATABASE", "CLERK1").front(), "345") << granted;
    EXPECT_EQ(Column("select JX_WEB_DATE(DATE '2025-02-14') from RDB$DATABASE", "CLERK2").front(), "02-14-2025")
        << granted;
  }
}

}  // namespace
