/*
 * Forwards the public statement interface to a StatementImpl, which holds the SQL, parameters,
 * fields and cursor state. Lookups by position check the range, and lookups by name upper-case the
 * name before comparing, with Find methods answering null where the ByName methods raise an error
 * that carries the SQL. Fields and parameters are handed out as references or pointers into the
 * implementation's own containers.
 */
#include "ground/db/statement.h"

#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/detail/statement_impl.h"
#include "ground/db/detail/transaction_impl.h"

namespace db {

Statement::Statement(Database& database, Transaction* transaction)
    : impl_(std::make_unique<detail::StatementImpl>(*this, database.Impl(), transaction)) {}

Statement::Statement(Database& database, std::string_view sql, Transaction* transaction)
    : Statement(database, transaction) {
  impl_->SetSql(sql);
}

// Defined here because the header only declares StatementImpl, and unique_ptr needs the complete
// type to delete it.
Statement::~Statement() = default;

void Statement::SetSql(std::string_view sql) {
  impl_->SetSql(sql);
}

const std::string& Statement::Sql() const {
  return impl_->sql;
}

void Statement::SetParamCheck(bool check) {
  impl_->paramsFromSql = check;
}

bool Statement::ParamCheck() const {
  return impl_->paramsFromSql;
}

void Statement::SetTransaction(Transaction* transaction) {
  // When a transaction is destroyed, its statements are left with a null pointer and
  // transactionGone set. Passing null then compares equal but must still go on, so that the flag
  // is cleared and the statement can be used without a transaction of its own.
  if (transaction == impl_->transaction && !impl_->transactionGone) return;
  // Ends the use of the former transaction before the pointer changes.
  Close();
  impl_->transaction = transaction;
  impl_->transactionGone = false;
}

Transaction& Statement::GetTransaction() const {
  return impl_->ChosenTransaction().self;
}

void Statement::Prepare() {
  impl_->Prepare();
}

bool Statement::Prepared() const {
  return impl_->statement != nullptr;
}

size_t Statement::ParamCount() const {
  return impl_->params.size();
}

Param& Statement::Params(size_t index) {
  if (index >= impl_->params.size()) throw EDatabaseError("Parameter index " + std::to_string(index) + " out of range");
  return impl_->params[index];
}

Param* Statement::FindParam(std::string_view name) {
  std::string key = UpperCase(name);
  for (Param& param : impl_->params) {
    if (param.Name() == key) return &param;
  }
  return nullptr;
}

Param& Statement::ParamByName(std::string_view name) {
  if (Param* param = FindParam(name)) return *param;
  throw EDatabaseError("Parameter \"" + std::string(name) + "\" not found", {0, 0, {}, {}, impl_->sql});
}

void Statement::Execute() {
  impl_->Execute();
}

bool Statement::Next() {
  return impl_->Next();
}

bool Statement::Eof() const {
  return impl_->eof;
}

void Statement::Close() {
  impl_->Close();
}

// Replaces the statement's SQL for good: the earlier text is not put back afterwards.
void Statement::ExecuteText(std::string_view sql) {
  Close();
  SetSql(sql);
  try {
    Execute();
  } catch (...) {
    // A failed execution must not leave the statement holding its transaction, so it is closed
    // before the error goes on to the caller.
    Close();
    throw;
  }
  Close();
}

int64_t Statement::RowsAffected() const {
  return impl_->RowsAffected();
}

size_t Statement::FieldCount() const {
  return impl_->fields.size();
}

const Field& Statement::Fields(size_t index) const {
  if (index >= impl_->fields.size()) throw EDatabaseError("Field index " + std::to_string(index) + " out of range");
  return impl_->fields[index];
}

const Field* Statement::FindField(std::string_view name) const {
  // The map gives the field's position, and its keys are compared with the upper-cased name, so
  // "amount" finds AMOUNT.
  auto it = impl_->fieldByName.find(UpperCase(name));
  return it == impl_->fieldByName.end() ? nullptr : &impl_->fields[it->second];
}

const Field& Statement::FieldByName(std::string_view name) const {
  if (const Field* field = FindField(name)) return *field;
  throw EDatabaseError("Field \"" + std::string(name) + "\" not found", {0, 0, {}, {}, impl_->sql});
}

}  // namespace db
