#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

// The first row of a loop query: its first column as the loop value (0 when
// there is no row or the column is NULL) and its second column, when present
// and not NULL, as the loop total.
struct TLoopQueryRow {
  int64_t Value = 0;
  std::optional<int64_t> Total;
};

// Runs the statements of a script on a database, exactly as written: no
// parameter parsing, a ":" goes to the server unchanged. It never starts or
// ends a transaction: the caller's transaction decides what is committed.
class ISqlStatementExecutor {
 public:
  virtual ~ISqlStatementExecutor() = default;

  virtual TLoopQueryRow OpenLoopQuery(const std::string& sqlText) = 0;
  virtual void ExecuteStatement(const std::string& sqlText) = 0;
  // Releases whatever the last statement holds open.
  virtual void Close() = 0;
  // Whether an error came from the database (and so may be retried or skipped).
  virtual bool IsDatabaseError(const std::exception& error) const = 0;
  // The rows this connection has inserted, updated or deleted so far, in
  // procedures and triggers too, committed or not; none when unknown.
  virtual std::optional<int64_t> ChangedRowCount() = 0;
};
