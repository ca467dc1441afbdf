#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/report/pipeline.h"
#include "platform/report/row_source.h"

namespace db {
class Database;
class Statement;
class Transaction;
}  // namespace db

namespace report {

// The rows of a forward-only statement, read into a report table. The
// statement is prepared and bound by the caller (or owned, when given so)
// and executed on the first columns() or next(). Column types map as
// VARCHAR(n) and CHAR(n) to String(n), SMALLINT and INTEGER to Integer,
// BIGINT to Int64, NUMERIC and DECIMAL of up to 4 decimals to Currency
// (exact), DOUBLE and FLOAT to Float, DATE to Date, TIMESTAMP to DateTime,
// BOOLEAN to Boolean, a text blob to Memo and any other blob to Blob;
// anything else is refused, naming the column.
class DbRowSource : public RowSource {
 public:
  explicit DbRowSource(db::Statement& statement);
  explicit DbRowSource(std::unique_ptr<db::Statement> statement);
  ~DbRowSource() override;

  std::vector<ColumnDef> columns() override;
  bool next(RowSink& row) override;

 private:
  void start();

  std::unique_ptr<db::Statement> owned_;
  db::Statement* statement_;
  std::vector<ColumnDef> columns_;
  bool started_ = false;
  bool first_ = true;
};

// Runs the detail queries of parameter links on a database: each call
// prepares the SQL in the transaction and binds every ":Name" from the
// master row's values.
QueryFactory DbQueryFactory(db::Database& database, db::Transaction* transaction);

}  // namespace report
