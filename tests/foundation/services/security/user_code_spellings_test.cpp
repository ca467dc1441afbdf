// A user's code written with a blank at its start or in small letters (by a
// server account or by SQL): the tables keep one user as the pages show
// him, on a database that held such rows before and on every new write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/services/database/firebird_statement_executor.h"
#include "support/foundation/services/security_database.h"

namespace {

using Rows = std::vector<std::string>;

class UserCodeSpellingsTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override {
    GivenClerks();
    Execute({"insert into sy_ath_groups values ('QV_READONLY', 'Look only')",
             "insert into sy_ath_groups_rights values ('QV_READONLY', 'QV_Void_Receipt')"});
  }
};

TEST_F(UserCodeSpellingsTest, SpellingsStoredBeforeBecomeTheUserAsThePagesShowHim) {
  // As a database held them before its update: the guards were not there.
  Execute({"drop trigger SY_ATH_GROUPS_USERS_CODE", "drop trigger SY_ATH_USERS_CODE",
           // A second spelling beside CLERK1 keeps the clerks' group the pages took from him.
           "delete from sy_ath_groups_users where user_code = 'CLERK1'",
           "insert into sy_ath_groups_users values ('QV_READONLY', 'CLERK1')",
           "insert into sy_ath_users values ('clerk1', 'Cora', 'Clerk')",
           "insert into sy_ath_groups_users values ('QV_CLERKS', 'clerk1')",
           // A user known only with a blank at the start, and twice.
           "insert into sy_ath_users values (' CLERK5', 'Cleo', 'Clerk')",
           "insert into sy_ath_users values ('clerk5', 'Cleo', 'Clerk')",
           "insert into sy_ath_groups_users values ('QV_CLERKS', ' CLERK5')"});
  auto owner = Connect("SYSDBA");
  owner->DefaultTransaction().Start();
  ExecuteSqlScript(*owner,
                   std::string(TAX_SOURCE_DIR) + "/schema/tax/840-a-user-s-code-is-stored-as-the-server-names-him.sql");
  owner->DefaultTransaction().Commit();
  owner.reset();

  EXPECT_EQ(Column("select user_code from sy_ath_users where user_code not in ('SYSDBA') order by 1"),
            (Rows{"CLERK1", "CLERK2", "CLERK5"}));
  EXPECT_EQ(Column("select group_code || '=' || user_code from sy_ath_groups_users "
                   "where user_code <> 'SYSDBA' order by 1"),
            (Rows{"QV_CLERKS=CLERK5", "QV_READONLY=CLERK1"}));
  // Only the right of the group the pages show.
  EXPECT_EQ(Column("select right_code from sy_ath_user_rights where upper(trim(user_code)) = 'CLERK1'"),
            (Rows{"QV_Void_Receipt"}));

  // His groups change through the pages as any user's.
  auto admin = Connect("SYSDBA");
  auto auth = Module(*admin, nullptr);
  auth->SetUserGroupsByUser("CLERK5", TStringList{"CLERK5=QV_READONLY"});
  auth->SaveAuthDefs();
  EXPECT_TRUE(ReportedErrors.empty()) << ReportedErrors.front();
  EXPECT_EQ(Column("select group_code from sy_ath_groups_users where user_code = 'CLERK5'"), (Rows{"QV_READONLY"}));
}

TEST_F(UserCodeSpellingsTest, EveryWriteStoresTheCodeAsTheServerNamesHim) {
  Execute({"insert into sy_ath_users values ('  clerk7', 'Cid', 'Clerk')",
           "insert into sy_ath_groups_users values ('QV_CLERKS', ' Clerk7')",
           "update sy_ath_users set user_code = ' clerk2' where user_code = 'CLERK2'"});
  EXPECT_EQ(Column("select user_code from sy_ath_users where user_code not in ('SYSDBA') order by 1"),
            (Rows{"CLERK1", "CLERK2", "CLERK7"}));
  EXPECT_EQ(Column("select user_code from sy_ath_groups_users where group_code = 'QV_CLERKS' order by 1"),
            (Rows{"CLERK1", "CLERK7"}));
  // A second spelling of a user is the same user: refused by his key.
  for (const char* sql : {"insert into sy_ath_users values ('clerk1', 'Cora', 'Clerk')",
                          "insert into sy_ath_users values (' CLERK1', 'Cora', 'Clerk')",
                          "insert into sy_ath_groups_users values ('QV_CLERKS', 'clerk1')"}) {
    auto owner = Connect("SYSDBA");
    EXPECT_FALSE(MayRun(*owner, sql)) << sql;
  }
}

}  // namespace
