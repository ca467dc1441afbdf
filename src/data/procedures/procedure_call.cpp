/*
 * Builds the SQL that runs a stored procedure from its shape, then carries one call through it:
 * inputs are bound, Run executes, and the outputs of the current row are read. Callers give
 * positions, and the shape turns each into the parameter or field name that the statement knows.
 * EachSqlLine is the single source of the text, both for the string that is executed and for the
 * list of lines. That text is also the key under which an idle statement is found again, so calls
 * of the same shape can reuse one.
 */
#include "data/procedures/procedure_call.h"

#include <string_view>

#include "data/dictionary/param_binding.h"
#include "data/procedures/prepared_call_cache.h"
#include "data/procedures/receipt_number_hold.h"
#include "data/storage/storage_core.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/values/qor_variant.h"

namespace {

// Hands each line of the statement to `line` as a lead and a name, which
// the line is made of.
template <class LineSink>
void EachSqlLine(const TProcedureShape& shape, LineSink line) {
  // Inputs A and B give the lines "( :A", ", :B" and ")". Without inputs no line is made, so no
  // empty brackets follow the name.
  const auto inputLines = [&] {
    if (shape.Inputs.empty()) return;
    for (size_t i = 0; i < shape.Inputs.size(); ++i) line(i == 0 ? "( :" : ", :", shape.Inputs[i].Name);
    line(")", "");
  };
  if (!shape.Selectable()) {
    line("execute procedure ", shape.Name);
    inputLines();
    return;
  }
  line("select ", "");
  for (size_t i = 0; i < shape.Outputs.size(); ++i) line(i == 0 ? "  " : ", ", shape.Outputs[i].Name);
  line("  from ", shape.Name);
  inputLines();
  if (shape.OrderBy != nullptr) line(" order by ", shape.OrderBy);
}

// The statement's text: its lines, each ended by a line feed. Every call
// makes it, so it is written straight into one string.
std::string ProcedureSql(const TProcedureShape& shape) {
  std::string sql;
  // An estimate that saves regrowth, not a limit: 2 inputs and 3 outputs reserve 64 + 24 * 5 = 184
  // characters, and longer names still fit because the string grows.
  sql.reserve(64 + 24 * (shape.Inputs.size() + shape.Outputs.size()));
  EachSqlLine(shape, [&](std::string_view lead, std::string_view name) {
    sql.append(lead).append(name).push_back('\n');
  });
  return sql;
}

}  // namespace

std::vector<std::string> ProcedureSqlLines(const TProcedureShape& shape) {
  std::vector<std::string> lines;
  EachSqlLine(shape, [&](std::string_view lead, std::string_view name) {
    lines.push_back(std::string(lead).append(name));
  });
  return lines;
}

// The storage and the shape are held by reference and must outlive the call. The text made here is
// needed only while Borrow runs.
TProcedureCall::TProcedureCall(TStorageCore& storage, const TProcedureShape& shape)
    : storage_(storage), shape_(shape), statement_(TPreparedCallCache::Borrow(storage, ProcedureSql(shape), cache_)) {}

// Runs during unwinding as well, so a call whose Run threw still hands its statement back; the
// cache keeps it only if it closes without a database error and is prepared.
TProcedureCall::~TProcedureCall() {
  TPreparedCallCache::Return(cache_, std::move(statement_));
}

// The position must lie within the shape's inputs; a negative one would turn into a huge index.
const TProcedureParam& TProcedureCall::Input(int input) const {
  return shape_.Inputs[static_cast<size_t>(input)];
}

void TProcedureCall::SetText(int input, const std::string& value) {
  const TProcedureParam& param = Input(input);
  // A Width of 0 means no limit. With a Width of 5, "ABCDEFG" goes as "ABCDE". The cut keeps at
  // least one character of a text that is not empty, so it cannot turn a given text into a NULL.
  std::string text = param.Width > 0 && value.size() > static_cast<size_t>(param.Width)
                         ? value.substr(0, static_cast<size_t>(param.Width))
                         : value;
  db::Param& target = statement_->ParamByName(param.Name);
  if (param.NullWhenEmpty) {
    SetParamOrNull(target, Variant(std::move(text)));
  } else {
    target.SetString(text);
  }
}

void TProcedureCall::SetInteger(int input, int32_t value) {
  const TProcedureParam& param = Input(input);
  db::Param& target = statement_->ParamByName(param.Name);
  // For a marked input the procedure cannot tell a 0 from a value that was not given. An unmarked
  // one receives the 0 itself.
  if (param.NullWhenEmpty) {
    SetParamOrNull(target, Variant(value));
  } else {
    target.SetInt32(value);
  }
}

void TProcedureCall::SetSmallInt(int input, int16_t value) {
  const TProcedureParam& param = Input(input);
  db::Param& target = statement_->ParamByName(param.Name);
  if (param.NullWhenEmpty) {
    SetParamOrNull(target, Variant(value));
  } else {
    target.SetInt16(value);
  }
}

void TProcedureCall::SetMoney(int input, Currency value) {
  const TProcedureParam& param = Input(input);
  db::Param& target = statement_->ParamByName(param.Name);
  if (param.NullWhenEmpty) {
    SetParamOrNull(target, Variant(value));
  } else {
    target.SetCurrency(value);
  }
}

void TProcedureCall::SetFloat(int input, double value) {
  const TProcedureParam& param = Input(input);
  db::Param& target = statement_->ParamByName(param.Name);
  if (param.NullWhenEmpty) {
    SetParamOrNull(target, Variant(value));
  } else {
    target.SetDouble(value);
  }
}

void TProcedureCall::SetDateTime(int input, TDateTime value) {
  const TProcedureParam& param = Input(input);
  db::Param& target = statement_->ParamByName(param.Name);
  if (param.NullWhenEmpty) {
    SetParamOrNull(target, Variant::FromDate(value));
  } else {
    target.SetDateTime(value);
  }
}

void TProcedureCall::Run() {
  // The hold comes before Execute: if the counter is refused, the exception leaves from here and
  // the procedure does not run. Once the storage has the counter, later calls pass through the
  // hold at once.
  if (WritesReceipts(shape_.Name)) HoldReceiptNumbers(storage_);
  statement_->Execute();
}

void TProcedureCall::RequireRow() const {
  if (!HasRow()) throw EProcedureRowCount(std::string(shape_.Name) + " returned no row where one was expected");
}

// Steps off the current row to look for another, so the outputs must be read before this call.
void TProcedureCall::RequireLastRow() {
  Next();
  if (HasRow()) throw EProcedureRowCount(std::string(shape_.Name) + " returned more than one row where one was expected");
}

bool TProcedureCall::HasRow() const {
  return !statement_->Eof();
}

void TProcedureCall::Next() {
  statement_->Next();
}

// Text is cut to the output's Width just as SetText cuts an input, and a Width of 0 leaves it
// whole.
std::string TProcedureCall::Text(int output) const {
  const TProcedureParam& param = shape_.Outputs[static_cast<size_t>(output)];
  std::string text = statement_->FieldByName(param.Name).AsString();
  if (param.Width > 0 && text.size() > static_cast<size_t>(param.Width)) text.resize(static_cast<size_t>(param.Width));
  return text;
}

// As in the other getters, the position picks the name from the shape and the field is found by
// that name, so the order of the result's columns does not matter.
int32_t TProcedureCall::Integer(int output) const {
  return statement_->FieldByName(shape_.Outputs[static_cast<size_t>(output)].Name).AsInteger();
}

int16_t TProcedureCall::SmallInt(int output) const {
  return statement_->FieldByName(shape_.Outputs[static_cast<size_t>(output)].Name).AsInt16();
}

int64_t TProcedureCall::BigInt(int output) const {
  return statement_->FieldByName(shape_.Outputs[static_cast<size_t>(output)].Name).AsInt64();
}

Currency TProcedureCall::Money(int output) const {
  return statement_->FieldByName(shape_.Outputs[static_cast<size_t>(output)].Name).AsCurrency();
}

double TProcedureCall::Float(int output) const {
  return statement_->FieldByName(shape_.Outputs[static_cast<size_t>(output)].Name).AsDouble();
}

TDateTime TProcedureCall::DateTime(int output) const {
  return statement_->FieldByName(shape_.Outputs[static_cast<size_t>(output)].Name).AsDateTime();
}
