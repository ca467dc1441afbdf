#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "data/procedures/procedure_shape.h"

class TStorageCore;
class TPreparedCallCache;

namespace db {
class Statement;
}

// A procedure that gave no row or more than one where the call form wants
// exactly one. The message names the procedure.
class EProcedureRowCount : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lines of the statement that runs a procedure. Selectable: "select ",
// "  " and the first output, ", " and each further output, "  from " and the
// name, then "( :" and the first input, ", :" and each further input, ")"
// (no input lines for a procedure without inputs), and " order by <column>"
// where the shape names one. Executable: "execute procedure <name>", then the
// input lines as above.
std::vector<std::string> ProcedureSqlLines(const TProcedureShape& shape);

// One call of one procedure on the storage's connection and shared
// transaction. It starts, commits and rolls back nothing: inside a procedure
// bracket it is part of the bracket's work; outside one, the shared
// transaction ends with a rollback as soon as the call is done. The
// statement is prepared once per connection and lent to one call at a time.
//
//   TProcedureCall call(storage, shape);
//   call.SetInteger(0, taxBillId);          // inputs by position, bound by name
//   call.Run();
//   for (; call.HasRow(); call.Next()) ... call.Money(3) ...   // outputs by position, read by name
//
// Errors of the database, the procedure's own refusals included, pass
// through unchanged. Next() past the last row of a selectable procedure
// only reports the end.
class TProcedureCall {
 public:
  TProcedureCall(TStorageCore& storage, const TProcedureShape& shape);
  ~TProcedureCall();
  TProcedureCall(const TProcedureCall&) = delete;
  TProcedureCall& operator=(const TProcedureCall&) = delete;

  // A text(N) input is cut to N characters. An input marked null-when-empty
  // goes as NULL for an empty text or a 0; every other value goes as it is.
  void SetText(int input, const std::string& value);
  void SetInteger(int input, int32_t value);
  void SetSmallInt(int input, int16_t value);
  void SetMoney(int input, Currency value);
  void SetFloat(int input, double value);
  void SetDateTime(int input, TDateTime value);

  // Executes the procedure; a selectable one stands on its first row. A
  // procedure that writes receipts takes the receipt counter first
  // (HoldReceiptNumbers).
  void Run();
  // A selectable call that must give exactly one row: RequireRow after Run
  // (raises EProcedureRowCount when there is none), read the row, then
  // RequireLastRow (raises EProcedureRowCount when a second row follows).
  void RequireRow() const;
  void RequireLastRow();
  bool HasRow() const;
  void Next();

  // The outputs of the current row (of the executed procedure), read by name:
  // a NULL reads as 0, empty text or the date-time 0; a text(N) is cut to N;
  // a smallint out of its range raises.
  std::string Text(int output) const;
  int32_t Integer(int output) const;
  int16_t SmallInt(int output) const;
  int64_t BigInt(int output) const;
  Currency Money(int output) const;
  double Float(int output) const;
  TDateTime DateTime(int output) const;

 private:
  const TProcedureParam& Input(int input) const;

  TStorageCore& storage_;
  const TProcedureShape& shape_;
  // Before the statement: the statement is borrowed from it.
  std::weak_ptr<TPreparedCallCache> cache_;
  std::unique_ptr<db::Statement> statement_;
};
