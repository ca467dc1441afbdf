/*
 * Runs one SELECT and gives derived classes typed access to its current row. The constructor joins
 * the lines, sets the text and executes it at once through Reset, so a finished object already
 * stands at its first row or at the end. Reading then alternates between the Read methods and Step
 * until AtEnd. The Read methods go through Column, which remembers field positions in the order
 * they are asked for.
 */
#include "data/queries/query_enumerator.h"

#include <stdexcept>

#include "ground/values/assertion_failed.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "data/storage/storage.h"

TQueryEnumerator::TQueryEnumerator(TStorage& storage, std::vector<std::string> lines)
    : storage_(storage), lines_(std::move(lines)) {
  std::string sql;
  for (const std::string& line : lines_) sql += (sql.empty() ? "" : "\n") + line;
  query_ = storage_.GetNewQuery();
  query_->SetSql(sql);
  // While the constructor runs, the virtual call reaches this class's Reset, not an override in a
  // derived class.
  RunSharedRead(storage_, [this] { Reset(); });
}

void RunSharedRead(TQorIbxModelsStorage& storage, const std::function<void()>& read) {
  db::Transaction& transaction = storage.Transaction();
  // Noted before the read, because the statement may start the transaction itself. One that was
  // already active may hold earlier work, which a failed read must not roll back.
  const bool wasActive = transaction.Active();
  try {
    read();
  } catch (...) {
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
  // The remembered positions are dropped and found again on the first row of the new run.
  columns_.clear();
  nextColumn_ = 0;
  query_->Close();
  query_->SetTransaction(&storage_.Transaction());
  query_->Execute();
}

bool TQueryEnumerator::AtEnd() const {
  return query_->Eof();
}

void TQueryEnumerator::Step() {
  nextColumn_ = 0;
  query_->Next();
}

const db::Field& TQueryEnumerator::Column(const char* column) const {
  // The name is compared as well as the slot, so a column read out of the usual order still gets
  // its own value, at the cost of a lookup.
  if (nextColumn_ < columns_.size() && columns_[nextColumn_].first == column)
    return query_->Fields(columns_[nextColumn_++].second);
  const db::Field& field = query_->FieldByName(column);
  // The position is found by address: the field just found by name is one of the statement's
  // fields, which ends the loop.
  std::size_t index = 0;
  while (&query_->Fields(index) != &field) ++index;
  // A slot whose name did not match is overwritten, so the list follows the latest reading order.
  if (nextColumn_ < columns_.size())
    columns_[nextColumn_] = {column, index};
  else
    columns_.emplace_back(column, index);
  ++nextColumn_;
  return field;
}

int32_t TQueryEnumerator::ReadInt32(const char* column) const {
  return Column(column).AsInteger();
}

int16_t TQueryEnumerator::ReadInt16(const char* column) const {
  // Read wide first, so that 40000 raises an error instead of wrapping to -25536.
  const int64_t value = Column(column).AsInt64();
  if (value < -32768 || value > 32767)
    throw std::out_of_range("Range check error: " + std::string(column) + " holds " + std::to_string(value) + ".");
  return static_cast<int16_t>(value);
}

int64_t TQueryEnumerator::ReadInt64(const char* column) const {
  return Column(column).AsInt64();
}

std::string TQueryEnumerator::ReadText(const char* column) const {
  std::string text = Column(column).AsString();
  if (text.size() > 255) text.resize(255);
  return text;
}

std::string TQueryEnumerator::ReadMemo(const char* column) const {
  return Column(column).AsString();
}

Currency TQueryEnumerator::ReadCurrency(const char* column) const {
  return Column(column).AsCurrency();
}

double TQueryEnumerator::ReadNumber(const char* column) const {
  return Column(column).AsDouble();
}

TDateTime TQueryEnumerator::ReadDateTime(const char* column) const {
  return Column(column).AsDateTime();
}

void TQueryEnumerator::AssertCollection(const void* rows, const char* enumerator) {
  if (!rows) throw EAssertionFailed(std::string(enumerator) + ".LoadInto: no collection to load into");
}
