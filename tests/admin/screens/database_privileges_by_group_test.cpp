// A new tax database's first users as the new-database wizard saves them and
// grants them their privileges, each then connected to the database by SQL:
// the engine lets every member read, lets only the groups that change data
// change it, and lets no one but the administrators change the security.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "admin/screens/new_database_users.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "ground/dbtesting/test_server.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/schema/tax_schema.h"

namespace {

class DatabasePrivilegesByGroupTest : public MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    FPath = DataFolder() + "tax.fdb";
    TaxSchemaTemplate().CopyTo(FPath);
    // A bill with its levy line, as the owner makes them.
    Execute("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W24', 'Winter 2024', 2024)");
    Execute(
        "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, PROPERTYCLASS) "
        "values (1, '12-345-1', 'W24', '010', '201')");
    Execute(
        "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE, "
        "SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) "
        "values (101, 'CNTY', 'W24', 'County', 'A', 0, 100, 'N', 'CNTY', 'N', 'N')");
    Execute(
        "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT) "
        "values (1, '12-345-1', 'W24', 101, 100)");
  }
  void TearDown() override {
    if (FServer)
      for (const auto& [user, password] : FPasswords) {
        try {
          FServer->Accounts().Delete(user, FServer->host);
        } catch (const std::exception&) {
          // Not made.
        }
      }
    MetadataTest::TearDown();
  }

  // From here on every connection goes to the test run's Firebird server,
  // each user with the password the wizard gave; false without a server.
  bool UseServer() {
    FServer = db::testing::FindTestServer();
    if (!FServer) return false;
    OpenToServer(FPath);
    return true;
  }
  // A user's code, unique to this run on a server that others share.
  std::string Code(const std::string& user) const { return FServer ? user + "P" + std::to_string(getpid()) : user; }

  // The wizard's users page: each user with its groups and a password,
  // saved, given a server account and granted.
  void SaveUsers(const std::vector<std::pair<std::string, const char*>>& memberships) {
    TQorNewDatabaseDataModule module([this](const std::string& server) -> std::unique_ptr<IServerAccounts> {
      if (!FServer) return nullptr;
      return TQorNewDatabaseDataModule::ServerAccountsAs(FServer->login, server);
    });
    for (const auto& [user, group] : memberships) {
      if (!module.UsersCDS.Locate(user)) {
        TAuthUser row;
        row.UserCode = user;
        row.IsNew = row.IsChanged = true;
        module.UsersCDS.Append(row);
        FPasswords[user] = "Pass " + user;
        module.PasswordSH.Add(user + "=" + FPasswords[user]);
      }
      module.GroupUsersCDS.Add(user + "=" + group);
    }
    auto database = Connect("SYSDBA");
    module.SaveUsers(*database);
    module.SyncUsersToIBSecurity(FServer ? FServer->host : "localhost");
    module.GrantDbRights(*database);
  }
  // The grants run again, as after every change of the security.
  void Grant() const {
    TQorNewDatabaseDataModule module([](const std::string&) { return nullptr; });
    module.GrantDbRights(*Connect("SYSDBA"));
  }

  std::unique_ptr<db::Database> Connect(const std::string& user) const {
    if (FServer) {
      if (user == "SYSDBA") return FServer->Connect(FPath, FServer->login.user, FServer->login.password);
      return FServer->Connect(FPath, user, FPasswords.at(user));
    }
    auto database = std::make_unique<db::Database>();
    db::testing::UseTestDatabase(*database, FPath);
    database->SetParam("user_name", user);
    database->Connect();
    return database;
  }
  void Execute(const std::string& sql) const { Connect("SYSDBA")->ExecuteImmediate(sql); }
  std::string Value(const std::string& sql, const std::string& user = "SYSDBA") const {
    auto database = Connect(user);
    db::Transaction transaction(*database);
    db::Statement query(*database, sql, &transaction);
    query.Execute();
    return query.Eof() ? std::string() : query.Fields(0).AsString();
  }
  // Whether the engine runs the statement for the user; its work is rolled back.
  bool Runs(const std::string& user, const std::string& sql) const {
    auto database = Connect(user);
    db::Transaction transaction(*database);
    try {
      db::Statement statement(*database, sql, &transaction);
      statement.Execute();
    } catch (const std::exception& error) {
      FLastRefusal = error.what();
      return false;
    }
    transaction.Rollback();
    return true;
  }

  // The wizard's three users, each connected by SQL, against every statement.
  void CheckTheWizardsGroups();

  mutable std::string FLastRefusal;

 private:
  std::string FPath;
  std::optional<db::testing::TestServer> FServer;
  std::map<std::string, std::string> FPasswords;
};

struct TStatementCase {
  const char* Sql;
  bool Public;
  bool Staff;
  bool Admins;
};

// What the wizard's groups may do by SQL: the public reads and fills the
// report work tables; the staff and the administrators change the tax data;
// only the security administrators (none of these) change the security.
const TStatementCase Statements[] = {
    // Reading.
    {"select count(*) from TAXBILLDETAILS", true, true, true},
    {"select count(*) from QV_SYSOPTIONS", true, true, true},
    {"select count(*) from SY_ATH_USERS", true, true, true},
    // The report and event-log work of looking things up, each list under a
    // key the session drew.
    {"insert into SY_RPT_PARAMS (PARAM_ID, PARAM_USER_ID, PARAM_NAME, PARAM_TYPE, PARAM_VALUE_STRING) "
     "select -1, WORK_ID, 'TAXPERIOD', 'string', 'W24' from SY_WORK_LIST_NEW('P')",
     true, true, true},
    {"insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) select WORK_ID, '12-345-1' from SY_WORK_LIST_NEW('T')", true,
     true, true},
    {"insert into SY_EVT_ENTRIES (ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) "
     "values ('I', 'QV', 'Reports', '', 'Looked up')",
     true, true, true},
    {"delete from SY_EVT_ENTRIES", false, false, false},  // the log is added to, never changed
    // Money and bills.
    {"update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT", false, true, true},
    // A receipt takes a number the counter gave.
    {"execute block as declare n integer; declare p varchar(1); declare u varchar(8); begin "
     "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER returning_values :n, :p, :u; "
     "insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, TAXBILLID, AMOUNTRECEIVED, PAYMENTMETHODID) "
     "values (99, :u, 1, 100, 1); end",
     false, true, true},
    {"delete from TAXBILLS", false, true, true},
    {"update QV_SYSOPTIONS set OPTIONVALUE = 'X'", false, true, true},
    {"execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER", false, true, true},  // draws a receipt number
    // Security.
    {"insert into SY_ATH_GROUPS_USERS (GROUP_CODE, USER_CODE) values ('QV_ADMINS', 'VISITOR')", false, false, false},
    {"update SY_ATH_GROUPS_RIGHTS set RIGHT_CODE = RIGHT_CODE", false, false, false},
};

void DatabasePrivilegesByGroupTest::CheckTheWizardsGroups() {
  const std::string visitor = Code("VISITOR"), teller = Code("TELLER"), boss = Code("BOSS");
  SaveUsers({{visitor, "QV_PUBLIC"}, {teller, "QV_STAFF"}, {boss, "QV_ADMINS"}});
  for (const TStatementCase& statement : Statements) {
    EXPECT_EQ(Runs(visitor, statement.Sql), statement.Public) << statement.Sql << "\n" << FLastRefusal;
    EXPECT_EQ(Runs(teller, statement.Sql), statement.Staff) << statement.Sql << "\n" << FLastRefusal;
    EXPECT_EQ(Runs(boss, statement.Sql), statement.Admins) << statement.Sql << "\n" << FLastRefusal;
  }
  EXPECT_EQ(Value("select PAID_CURRENT from TAXBILLDETAILS"), "0");
  EXPECT_EQ(Value("select count(*) from TAXBILLS"), "1");
}

TEST_F(DatabasePrivilegesByGroupTest, ThePublicReadsAndTheGroupsThatChangeDataChangeItByTheirRights) {
  CheckTheWizardsGroups();
}

// The same users on a Firebird server, logged in with their passwords.
TEST_F(DatabasePrivilegesByGroupTest, OnAServerThePublicReadsAndTheGroupsThatChangeDataChangeIt) {
  if (!UseServer()) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
  CheckTheWizardsGroups();
}

// The privileges follow the groups at every grant: a clerk moved from the
// staff to the public loses the writes, and one left in no group everything.
TEST_F(DatabasePrivilegesByGroupTest, AClerkMovedToThePublicLosesTheWritesAndOneInNoGroupTheReads) {
  const std::string pay = "update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT";
  SaveUsers({{"CLERK", "QV_STAFF"}});
  ASSERT_TRUE(Runs("CLERK", pay));

  Execute("update SY_ATH_GROUPS_USERS set GROUP_CODE = 'QV_PUBLIC' where USER_CODE = 'CLERK'");
  Grant();
  EXPECT_FALSE(Runs("CLERK", pay));
  EXPECT_NE(FLastRefusal.find("no permission for UPDATE access to TABLE TAXBILLDETAILS"), std::string::npos)
      << FLastRefusal;
  EXPECT_EQ(Value("select count(*) from TAXBILLDETAILS", "CLERK"), "1");

  Execute("delete from SY_ATH_GROUPS_USERS where USER_CODE = 'CLERK'");
  Grant();
  EXPECT_FALSE(Runs("CLERK", "select count(*) from TAXBILLDETAILS"));
}

}  // namespace
