/*
 * Calls a stored procedure by building an "execute procedure" statement from the input names held
 * in the system tables. Describe does this once per procedure name, on first need: InputNames,
 * ParamByName and ExecProc all go through it, so callers need not prepare anything. Setting
 * another name drops the description, and the next call reads it anew.
 */
#include "ground/db/stored_procedure.h"

#include "ground/values/text_basics.h"
#include "ground/db/database_error.h"
#include "ground/db/detail/sql_identifier.h"

namespace db {

namespace {

// The longest procedure name the engine keeps.
constexpr size_t MaxProcedureName = 63;

}  // namespace

StoredProcedure::StoredProcedure(Database& database, Transaction* transaction)
    : database_(database), statement_(database, transaction) {}

StoredProcedure::StoredProcedure(Database& database, std::string_view procedureName, Transaction* transaction)
    : StoredProcedure(database, transaction) {
  SetProcedureName(procedureName);
}

void StoredProcedure::SetProcedureName(std::string_view name) {
  // Checked before anything changes, so a refused name leaves the current procedure in place. The
  // name later becomes part of the SQL text.
  if (!detail::IsPlainIdentifier(name, MaxProcedureName)) {
    throw EDatabaseError("Invalid procedure name \"" + std::string(name) + "\"");
  }
  statement_.Close();
  // The engine stores unquoted names in upper case, and Describe compares this text with the
  // stored name.
  name_ = UpperCase(name);
  inputs_.clear();
  described_ = false;
}

void StoredProcedure::Describe() {
  if (described_) return;
  if (name_.empty()) throw EDatabaseError("No procedure name given");
  // Parameter type 0 selects inputs, and the null package name keeps out procedures of the same
  // name inside packages. The query runs in the transaction the call itself will use.
  Statement inputs(database_,
                   "select RDB$PARAMETER_NAME from RDB$PROCEDURE_PARAMETERS "
                   "where RDB$PROCEDURE_NAME = :name and RDB$PARAMETER_TYPE = 0 and RDB$PACKAGE_NAME is null "
                   "order by RDB$PARAMETER_NUMBER",
                   &statement_.GetTransaction());
  inputs.ParamByName("name").SetString(name_);
  std::vector<std::string> names;
  // System table names are CHAR and come padded with blanks.
  for (inputs.Execute(); !inputs.Eof(); inputs.Next()) names.push_back(Trim(inputs.Fields(0).AsString()));
  inputs.Close();

  std::string sql = "execute procedure " + name_;
  // Inputs A and B give "execute procedure P(:A, :B)"; without inputs no parentheses are written.
  for (size_t i = 0; i < names.size(); ++i) sql += (i == 0 ? "(:" : ", :") + names[i];
  if (!names.empty()) sql += ")";
  statement_.SetSql(sql);
  inputs_ = std::move(names);
  // Set last, so that a failure above leaves the description to be tried again.
  described_ = true;
}

const std::vector<std::string>& StoredProcedure::InputNames() {
  Describe();
  return inputs_;
}

Param& StoredProcedure::ParamByName(std::string_view name) {
  Describe();
  return statement_.ParamByName(name);
}

void StoredProcedure::ExecProc() {
  Describe();
  statement_.Execute();
}

}  // namespace db
