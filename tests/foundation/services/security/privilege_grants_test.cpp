#include <gtest/gtest.h>

#include <map>

#include "foundation/services/security/privilege_grant_run.h"
#include "ground/values/qor_exceptions.h"

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/foundation/services/security_database.h"

namespace {

class PrivilegeGrantsTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override { GivenClerks(); }

  // Whether User may read the table.
  bool CanRead(const std::string& user, const std::string& table) const {
    try {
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
  bool CanRun(const std::string& user, const std::string& sql) const { return MayRun(*Connect(user), sql); }
};

TEST_F(PrivilegeGrantsTest, MembersOfAGroupGetThePrivilegesAndOnlyAdministratorsChangeSecurity) {
  Execute({"insert into sy_ath_users values ('BOSS', 'Bo', 'Boss')",
           "insert into sy_ath_groups_users values ('sy_admins', 'BOSS')"});
  EXPECT_FALSE(CanRead("CLERK1", "PARCELS"));

  auto admin = Connect("SYSDBA");
  Module(*admin)->GrantDbRights();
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

// A security administrator whom no save made the database's administrator
// cannot take away what SYSDBA granted: his save fails in words saying what
// to do, and neither the tables nor any privilege change; his edit stays.
TEST_F(PrivilegeGrantsTest, ASaveWhoseRevokeIsRefusedFailsInWordsAndKeepsThePrivileges) {
  Execute({"insert into sy_ath_users values ('BOSS', 'Bo', 'Boss')",
           "insert into sy_ath_groups_users values ('sy_admins', 'BOSS')"});
  Module(*Connect("SYSDBA"))->GrantDbRights();
  Execute({"revoke \"RDB$ADMIN\" from user BOSS"});
  auto boss = Connect("BOSS");
  auto module = Module(*boss);
  module->SetUserGroupsByUser("CLERK1", TStringList{});
  try {
    module->SaveAuthDefs();
    ADD_FAILURE() << "the save did not fail";
  } catch (const EQorDetailedException& error) {
    EXPECT_NE(error.DetailText().find("GRANTED BY USER \"SYSDBA\""), std::string::npos) << error.DetailText();
    EXPECT_NE(error.DetailText().find("Log in as SYSDBA and save the rights again."), std::string::npos)
        << error.DetailText();
  }
  EXPECT_TRUE(CanRun("CLERK1", "update PARCELS set PARCELNBR = PARCELNBR")) << "the clerk keeps what he held";
  EXPECT_EQ(Column("select count(*) from sy_ath_groups_users where user_code = 'CLERK1'").front(), "1")
      << "the tables keep the clerk's group";
  EXPECT_TRUE(module->UsersCDS.Locate("CLERK1")->IsChanged) << "the edit stays for another try";
  auto admin = Connect("SYSDBA");
  auto sysdba = Module(*admin);
  sysdba->SetUserGroupsByUser("CLERK1", TStringList{});
  sysdba->SaveAuthDefs();
  EXPECT_FALSE(CanRun("CLERK1", "select count(*) from PARCELS")) << "until SYSDBA saves";
}

// A line that is not one GRANT or REVOKE, or one the engine refuses, fails
// the whole run's work naming it: no line before or after it takes effect,
// and a trigger the schema did not make stays as it was. (The run itself
// first makes a changed grants' view again as the scripts left it, so the
// lines are met by the run's work in a transaction of the test's.)
TEST_F(PrivilegeGrantsTest, AFailingOrForeignLineFailsTheWholeRunInWordsAndChangesNothing) {
  Execute({"create trigger NOT_THE_SCHEMAS for SY_ATH_USERS after update as begin end"});
  struct Case {
    const char* bad;
    const char* said;
  } cases[] = {
      {"DELETE FROM SY_ATH_GROUPS_USERS", "It is not a GRANT or REVOKE statement."},
      {"GRANT SELECT ON NO_SUCH_TABLE TO USER CLERK9", "NO_SUCH_TABLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    Execute({std::string("create or alter view sy_ath_privilege_grants (sql_line) as "
                         "select cast('GRANT SELECT ON PARCELS TO USER CLERK9' as blob sub_type text) "
                         "from rdb$database union all select '") +
             c.bad + "' from rdb$database"});
    auto admin = Connect("SYSDBA");
    db::Transaction transaction(*admin);
    transaction.Start();
    std::string statement;
    try {
      ApplyPrivilegeGrants(*admin, transaction, statement);
      ADD_FAILURE() << "the run did not fail";
    } catch (const std::exception& error) {
      EXPECT_EQ(statement, c.bad);
      EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
    }
    transaction.Rollback();
    EXPECT_EQ(Column("select count(*) from sy_ath_groups_users").front(), "2");
    EXPECT_FALSE(CanRead("CLERK9", "PARCELS"));
    EXPECT_EQ(Column("select rdb$trigger_inactive from rdb$triggers where rdb$trigger_name = 'NOT_THE_SCHEMAS'"),
              std::vector<std::string>{"0"});
  }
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
    EXPECT_EQ(Column("select SUBSTR255('12-345-001', 4, 6) from RDB$DATABASE", "CLERK1").front(), "345") << granted;
    EXPECT_EQ(Column("select JX_WEB_DATE(DATE '2025-02-14') from RDB$DATABASE", "CLERK2").front(), "02-14-2025")
        << granted;
  }
}

}  // namespace

namespace {

// One list of a work table: its kind, how a user makes it under a key he
// drew, changes it, adds a row to it and deletes it. Sql texts hold %1 for
// the list's key.
struct TWorkList {
  const char* table;
  const char* kind;
  const char* make;
  const char* change;
  const char* join;
  const char* remove;
};

std::string ForList(const char* sql, int id) {
  std::string text = sql;
  for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1"))
    text.replace(at, 2, std::to_string(id));
  return text;
}

class WorkRowsTest : public PrivilegeGrantsTest {
 protected:
  void SetUp() override {
    PrivilegeGrantsTest::SetUp();
    Execute({"insert into sy_ath_users values ('VIEWER1', 'Vic', 'Viewer')",
             "insert into sy_ath_users values ('VIEWER2', 'Val', 'Viewer')",
             "insert into sy_ath_groups_users values ('QV_PUBLIC', 'VIEWER1')",
             "insert into sy_ath_groups_users values ('QV_PUBLIC', 'VIEWER2')"});
    auto admin = Connect("SYSDBA");
    Module(*admin)->GrantDbRights();
  }

  // User's session, one for the test.
  db::Database& Session(const std::string& user) {
    std::unique_ptr<db::Database>& session = FSessions[user];
    if (!session) session = Connect(user);
    return *session;
  }

  // The engine's answer to User's statement in his session, committed when
  // it passes ("").
  std::string Refusal(const std::string& user, const std::string& sql) {
    try {
      db::Transaction transaction(Session(user));
      db::Statement statement(Session(user), sql, &transaction);
      statement.Execute();
      transaction.Commit();
      return {};
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  // The key of a new list of the kind, drawn in User's session.
  int Draw(const std::string& user, const char* kind) {
    db::Transaction transaction(Session(user));
    db::Statement draw(Session(user), std::string("select work_id from sy_work_list_new('") + kind + "')",
                       &transaction);
    draw.Execute();
    const int id = draw.Fields(0).AsInteger();
    transaction.Commit();
    return id;
  }

 private:
  std::map<std::string, std::unique_ptr<db::Database>> FSessions;
};

TEST_F(WorkRowsTest, ALookOnlyUserChangesOnlyTheWorkListsHeMade) {
  const TWorkList lists[] = {
      {"SY_TEMP_DATA", "T", "insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (%1, '12-345-001')",
       "update SY_TEMP_DATA set KEYVALUE = upper(KEYVALUE) where TEMPDATAID = %1",
       "insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (%1, '12-345-009')",
       "delete from SY_TEMP_DATA where TEMPDATAID = %1"},
      {"SY_RPT_PARAMS", "P",
       "insert into SY_RPT_PARAMS (PARAM_ID, PARAM_USER_ID, PARAM_TYPE, PARAM_NAME, PARAM_VALUE_STRING) "
       "values (%1, %1, 'string', 'TaxPeriod', 'W24')",
       "update SY_RPT_PARAMS set PARAM_VALUE_STRING = 'S24' where PARAM_USER_ID = %1",
       "insert into SY_RPT_PARAMS (PARAM_ID, PARAM_USER_ID, PARAM_TYPE, PARAM_NAME) "
       "values (%1 + 1, %1, 'string', 'TaxUnit')",
       "delete from SY_RPT_PARAMS where PARAM_USER_ID = %1"},
      {"VNS_REPORTFILTERS", "F",
       "insert into VNS_REPORTFILTERS (FILTER_ID, FILTER_CONTEXT, FILTER_NAME, FILTER_TEXT) "
       "values (%1, 'TVNSTaxReportsFilterForm', 'Unit 010 %1', 'TaxUnit=010')",
       "update VNS_REPORTFILTERS set FILTER_TEXT = 'TaxUnit=020' where FILTER_ID = %1",
       "insert into SY_RPT_FILTERS_DETAIL (FILTER_ID, KEYVALUE) values (%1, '12-345-009')",
       "delete from VNS_REPORTFILTERS where FILTER_ID = %1"},
  };
  const std::string anotherUsers = "E_WORK_ROW_OF_ANOTHER_USER";
  for (const TWorkList& list : lists) {
    SCOPED_TRACE(list.table);
    const int id = Draw("VIEWER1", list.kind);
    ASSERT_EQ(Refusal("VIEWER1", ForList(list.make, id)), "");
    for (const char* sql : {list.change, list.join, list.remove})
      EXPECT_NE(Refusal("VIEWER2", ForList(sql, id)).find(anotherUsers), std::string::npos) << sql;
    for (const char* sql : {list.change, list.join}) EXPECT_EQ(Refusal("VIEWER1", ForList(sql, id)), "") << sql;
    EXPECT_EQ(Refusal("CLERK1", ForList(list.change, id)), "") << "a user whose rights change data";
    EXPECT_EQ(Refusal("VIEWER1", ForList(list.remove, id)), "");
    EXPECT_EQ(Column(std::string("select count(*) from ") + list.table), std::vector<std::string>{"0"});

    // A clerk's list is out of a look-only user's reach.
    const int clerks = Draw("CLERK1", list.kind);
    ASSERT_EQ(Refusal("CLERK1", ForList(list.make, clerks)), "");
    EXPECT_NE(Refusal("VIEWER2", ForList(list.remove, clerks)).find(anotherUsers), std::string::npos);
    EXPECT_EQ(Refusal("CLERK1", ForList(list.remove, clerks)), "");
  }
  EXPECT_EQ(Column("select count(*) from SY_RPT_FILTERS_DETAIL"), std::vector<std::string>{"0"});
  EXPECT_EQ(Column("select count(*) from SY_ATH_WORK_OWNERS where WORK_KIND = 'F'"), std::vector<std::string>{"0"})
      << "a deleted filter leaves no owner";
}

}  // namespace
