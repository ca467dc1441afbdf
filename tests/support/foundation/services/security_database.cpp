/*
 * Gives security tests their own copy of the tax schema and runs SQL on it under a chosen user
 * name. Execute and Column each open a connection and drop it on return, so nothing of a session
 * carries over between calls. Execute works as SYSDBA to prepare data, while Column reads as the
 * user it is given.
 */
#include "security_database.h"

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_schema.h"

// Really executes the statement, then rolls back so that a permitted one leaves no change. Any
// std::exception counts as a refusal, not only a missing right.
bool MayRun(db::Database& connection, const std::string& sql) {
  try {
    db::Transaction transaction(connection);
    db::Statement statement(connection, sql, &transaction);
    statement.Execute();
    transaction.Rollback();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The path is built from Folder, which must therefore be constructed before DatabasePath.
SecurityDatabaseTest::SecurityDatabaseTest() : DatabasePath(Folder.File("tax.fdb")) {
  TaxSchemaTemplate().CopyTo(DatabasePath);
}

std::unique_ptr<db::Database> SecurityDatabaseTest::Connect(const std::string& user) const {
  auto database = std::make_unique<db::Database>();
  db::testing::UseTestDatabase(*database, DatabasePath);
  // The user name has to be in place before Connect() logs in.
  database->SetParam("user_name", user);
  database->Connect();
  return database;
}

void SecurityDatabaseTest::Execute(const std::vector<std::string>& statements) const {
  auto database = Connect("SYSDBA");
  for (const std::string& sql : statements) database->ExecuteImmediate(sql);
}

std::vector<std::string> SecurityDatabaseTest::Column(const std::string& sql, const std::string& user) const {
  auto database = Connect(user);
  db::Transaction transaction(*database);
  db::Statement query(*database, sql, &transaction);
  std::vector<std::string> values;
  // Only the first field of each row is kept.
  for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
  return values;
}

std::unique_ptr<TQorIbxAuthDataModule> SecurityDatabaseTest::Module(db::Database& connection,
                                                                    TServerAccountsFactory accounts) {
  auto module = std::make_unique<TQorIbxAuthDataModule>(connection, "qv", std::move(accounts));
  // The reporter holds a pointer to this fixture, so the module must not outlive it.
  module->SetErrorReporter([this](const std::exception& error) { ReportedErrors.push_back(error.what()); });
  return module;
}

// By these rows CLERK1 gets QV_Cashier through the group QV_CLERKS, CLERK2 is in no group, and
// QV_Void_Receipt exists but is granted to no group.
void SecurityDatabaseTest::GivenClerks() const {
  Execute({
      // The program's own rights that a new database holds stay out of these cases.
      "delete from sy_ath_rights where right_code <> 'sy_admin_auth'",
      "insert into sy_ath_users values ('CLERK1', 'Cora', 'Clerk')",
      "insert into sy_ath_users values ('CLERK2', 'Carl', 'Clerk')",
      "insert into sy_ath_groups values ('QV_CLERKS', 'Clerks')",
      "insert into sy_ath_rights values ('QV_Cashier', 'Take payments')",
      "insert into sy_ath_rights values ('QV_Void_Receipt', 'Void receipts')",
      "insert into sy_ath_groups_rights values ('QV_CLERKS', 'QV_Cashier')",
      "insert into sy_ath_groups_users values ('QV_CLERKS', 'CLERK1')",
  });
}
