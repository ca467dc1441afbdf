/*
 * Runs a query and reads its rows one at a time. The constructor joins the lines into one
 * statement and executes it; a caller then loops until AtEnd, reads columns by name and calls
 * Step. The query uses the storage's shared transaction, so RunSharedRead guards that first run
 * against leaving a failed read's transaction open.
 */
#include "queries/query_enumerator.h"

#include <stdexcept>

#include "foundation/values/assertion_failed.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "storage/storage.h"

TQueryEnumerator::TQueryEnumerator(TStorage& storage, std::vector<std::string> lines)
    : storage_(storage), lines_(std::move(lines)) {
  std::string sql;
  // A line break goes between lines only once there is text, so leading empty lines vanish: "" and
  // "SELECT 1" give "SELECT 1".
  for (const std::string& line : lines_) sql += (sql.empty() ? "" : "\n") + line;
  query_ = storage_.GetNewQuery();
  query_->SetSql(sql);
  RunSharedRead(storage_, [this] { Reset(); });
}

void RunSharedRead(TQorIbxModelsStorage& storage, const std::function<void()>& read) {
  db::Transaction& transaction = storage.Transaction();
  const bool wasActive = transaction.Active();
  try {
    read();
  } catch (...) {
    // Rolls back only a transaction that this read started and that is set to end by rollback; one
    // that was already active may hold the caller's work and is left alone.
    if (!wasActive && transaction.Active() && transaction.AutoStopAction() == db::TransactionAction::Rollback)
      transaction.Rollback();
    throw;
  }
}

TQueryEnumerator::~TQueryEnumerator() {
  try {
    query_->Close();
  } catch (...) {
    // A close that fails leaves nothing to do: the statement is freed anyway.
  }
}

void TQueryEnumerator::Reset() {
  // Closing first lets the same statement run again from the start, under the transaction the
  // storage has now.
  query_->Close();
  query_->SetTransaction(&storage_.Transaction());
  query_->Execute();
}

bool TQueryEnumerator::AtEnd() const {
  return query_->Eof();
}

void TQueryEnumerator::Step() {
  query_->Next();
}

int32_t TQueryEnumerator::ReadInt32(const char* column) const {
  return query_->FieldByName(column).AsInteger();
}

int16_t TQueryEnumerator::ReadInt16(const char* column) const {
  // Read as 64 bits so that the range is tested before narrowing: 40000 raises an error instead of
  // turning into -25536.
  const int64_t value = query_->FieldByName(column).AsInt64();
  if (value < -32768 || value > 32767)
    throw std::out_of_range("Range check error: " + std::string(column) + " holds " + std::to_string(value) + ".");
  return static_cast<int16_t>(value);
}

int64_t TQueryEnumerator::ReadInt64(const char* column) const {
  return query_->FieldByName(column).AsInt64();
}

std::string TQueryEnumerator::ReadText(const char* column) const {
  std::string text = query_->FieldByName(column).AsString();
  // Cuts at 255 bytes, not characters; ReadMemo returns the text in full.
  if (text.size() > 255) text.resize(255);
  return text;
}

std::string TQueryEnumerator::ReadMemo(const char* column) const {
  return query_->FieldByName(column).AsString();
}

Currency TQueryEnumerator::ReadCurrency(const char* column) const {
  return query_->FieldByName(column).AsCurrency();
}

double TQueryEnumerator::ReadNumber(const char* column) const {
  return query_->FieldByName(column).AsDouble();
}

TDateTime TQueryEnumerator::ReadDateTime(const char* column) const {
  return query_->FieldByName(column).AsDateTime();
}

void TQueryEnumerator::AssertCollection(const void* rows, const char* enumerator) {
  if (!rows) throw EAssertionFailed(std::string(enumerator) + ".LoadInto: no collection to load into");
}
