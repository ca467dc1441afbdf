/*
 * Carries out script statements for the interpreter on one Firebird query object. Loop queries and
 * plain statements share that object, so each call closes it before setting new text, and a row's
 * values are copied out before the next use. The count of changed rows is read apart from it, with
 * its own statement and transaction.
 */
#include "foundation/services/database/firebird_statement_executor.h"

#include "foundation/services/database/ibx_sql_script_interpreter.h"
#include "ground/db/database_error.h"
#include "ground/db/transaction.h"

TFirebirdStatementExecutor::TFirebirdStatementExecutor(db::Database& database, db::Transaction* transaction)
    : FDatabase(database), FQuery(database, transaction) {
  // Script text may hold colons, as in procedure bodies, which must not be taken for parameters.
  FQuery.SetParamCheck(false);
}

TLoopQueryRow TFirebirdStatementExecutor::OpenLoopQuery(const std::string& sqlText) {
  FQuery.Close();
  FQuery.SetSql(sqlText);
  FQuery.Execute();
  TLoopQueryRow row;
  // No row, or a null first column, leaves Value at its default.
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

// Gives a running total for the connection, so callers must compare two readings. A database error
// yields no value instead of ending the script.
std::optional<int64_t> TFirebirdStatementExecutor::ChangedRowCount() {
  try {
    // A monitoring snapshot lasts as long as its transaction: a new one each time.
    db::Transaction reader(FDatabase);
    reader.SetParams({"read_committed", "rec_version", "read"});
    db::Statement count(FDatabase,
                        "select s.MON$RECORD_INSERTS + s.MON$RECORD_UPDATES + s.MON$RECORD_DELETES "
                        "from MON$ATTACHMENTS a join MON$RECORD_STATS s on s.MON$STAT_ID = a.MON$STAT_ID "
                        "where a.MON$ATTACHMENT_ID = current_connection",
                        &reader);
    count.Execute();
    const std::optional<int64_t> changed =
        count.Eof() || count.Fields(0).IsNull() ? std::nullopt : std::optional<int64_t>(count.Fields(0).AsInt64());
    count.Close();
    reader.Commit();
    return changed;
  } catch (const db::EDatabaseError&) {
    return std::nullopt;
  }
}

void ExecuteSqlScript(db::Database& database, const std::string& fileName) {
  TFirebirdStatementExecutor executor(database);
  ExecuteSqlScript(executor, fileName);
}
