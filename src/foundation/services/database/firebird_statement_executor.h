#pragma once

#include <string>

#include "foundation/services/database/sql_statement_executor.h"
#include "ground/db/statement.h"

namespace db {
class Database;
class Transaction;
}  // namespace db

// Runs script statements on a Firebird connection, in the given transaction
// (the connection's default one when none is given).
class TFirebirdStatementExecutor : public ISqlStatementExecutor {
 public:
  explicit TFirebirdStatementExecutor(db::Database& database, db::Transaction* transaction = nullptr);

  TLoopQueryRow OpenLoopQuery(const std::string& sqlText) override;
  void ExecuteStatement(const std::string& sqlText) override;
  void Close() override;
  bool IsDatabaseError(const std::exception& error) const override;
  // Read from the connection's monitoring counters in a transaction of its own.
  std::optional<int64_t> ChangedRowCount() override;

 private:
  db::Database& FDatabase;
  db::Statement FQuery;
};

// Runs a whole script on Database in its default transaction; the caller
// starts and commits that transaction.
void ExecuteSqlScript(db::Database& database, const std::string& fileName);
