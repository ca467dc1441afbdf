#include "foundation/services/database/firebird_statement_executor.h"

#include "foundation/services/database/ibx_sql_script_interpreter.h"
#include "ground/db/database_error.h"

TFirebirdStatementExecutor::TFirebirdStatementExecutor(db::Database& database, db::Transaction* transaction)
    : FQuery(database, transaction) {
  FQuery.SetParamCheck(false);
}

TLoopQueryRow TFirebirdStatementExecutor::OpenLoopQuery(const std::string& sqlText) {
  FQuery.Close();
  FQuery.SetSql(sqlText);
  FQuery.Execute();
  TLoopQueryRow row;
  if (FQuery.Eof() || FQuery.FieldCount() == 0) return row;
  if (!FQuery.Fields(0).IsNull()) row.Value = FQuery.Fields(0).AsInt64();
  if (FQuery.FieldCount() > 1 && !FQuery.Fields(1).IsNull()) row.Total = FQuery.Fields(1).AsInt64();
  return row;
}

void TFirebirdStatementExecutor::ExecuteStatement(const std::string& sqlText) {
  FQuery.Close();
  FQuery.SetSql(sqlText);
  FQuery.Execute();
}

void TFirebirdStatementExecutor::Close() {
  FQuery.Close();
}

bool TFirebirdStatementExecutor::IsDatabaseError(const std::exception& error) const {
  return dynamic_cast<const db::EDatabaseError*>(&error) != nullptr;
}

void ExecuteSqlScript(db::Database& database, const std::string& fileName) {
  TFirebirdStatementExecutor executor(database);
  ExecuteSqlScript(executor, fileName);
}
