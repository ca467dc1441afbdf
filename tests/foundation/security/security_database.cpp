#include "security_database.h"

#include <algorithm>
#include <filesystem>

#include "foundation/database/firebird_statement_executor.h"
#include "foundation/database/ibx_sql_script_interpreter.h"
#include "platform/db/statement.h"
#include "platform/db/testing/test_database.h"
#include "platform/db/transaction.h"

namespace fs = std::filesystem;

namespace {

// Runs one schema script, each statement committed as the schema manager does.
void RunScript(db::Database& database, const fs::path& script) {
  db::Transaction transaction(database);
  TFirebirdStatementExecutor executor(database, &transaction);
  TIbxSqlScriptInterpreter interpreter(&executor);
  interpreter.AfterStatement = [&](TIbxSqlScriptInterpreter&) {
    executor.Close();
    if (transaction.Active()) transaction.Commit();
  };
  interpreter.SetFileName(script.string());
  interpreter.Execute();
  executor.Close();
  if (transaction.Active()) transaction.Commit();
}

db::testing::DatabaseTemplate& TaxSchema() {
  static db::testing::DatabaseTemplate schema("tax", BuildTaxSchema);
  return schema;
}

}  // namespace

void BuildTaxSchema(db::Database& database) {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(fs::path(TAX_SOURCE_DIR) / "schema" / "tax"))
    if (entry.path().extension() == ".sql") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  for (const fs::path& script : scripts) RunScript(database, script);
}

SecurityDatabaseTest::SecurityDatabaseTest() : DatabasePath(Folder.File("tax.fdb")) {
  TaxSchema().CopyTo(DatabasePath);
}

std::unique_ptr<db::Database> SecurityDatabaseTest::Connect(const std::string& user) const {
  auto database = std::make_unique<db::Database>();
  db::testing::UseTestDatabase(*database, DatabasePath);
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
  for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
  return values;
}

std::unique_ptr<TQorIbxAuthDataModule> SecurityDatabaseTest::Module(db::Database& connection,
                                                                    TServerAccountsFactory accounts) {
  auto module = std::make_unique<TQorIbxAuthDataModule>(connection, "qv", std::move(accounts));
  module->SetErrorReporter([this](const std::exception& error) { ReportedErrors.push_back(error.what()); });
  return module;
}

void SecurityDatabaseTest::GivenClerks() const {
  Execute({
      "insert into sy_ath_users values ('CLERK1', 'Cora', 'Clerk')",
      "insert into sy_ath_users values ('CLERK2', 'Carl', 'Clerk')",
      "insert into sy_ath_groups values ('QV_CLERKS', 'Clerks')",
      "insert into sy_ath_rights values ('QV_Cashier', 'Take payments')",
      "insert into sy_ath_rights values ('QV_Void_Receipt', 'Void receipts')",
      "insert into sy_ath_groups_rights values ('QV_CLERKS', 'QV_Cashier')",
      "insert into sy_ath_groups_users values ('QV_CLERKS', 'CLERK1')",
  });
}
