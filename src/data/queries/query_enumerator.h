#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/model/custom_model_enumerator.h"
#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

class TQorIbxModelsStorage;
class TStorage;
namespace db {
class Field;
class Statement;
}

// Runs `read` on the storage's shared transaction. When the transaction was
// idle and `read` fails, a transaction that the failed statement left started
// with no statement using it ends by its automatic action, as a read that
// succeeds would have ended it: a refused statement must not hold a stale
// snapshot for the reads that follow.
void RunSharedRead(TQorIbxModelsStorage& storage, const std::function<void()>& read);

// Base of the generated query enumerators of the views and prefixed tables.
// An enumerator runs one SELECT, built when it is made, on the storage's
// connection and its shared transaction (so it sees the storage's own
// uncommitted work), forward only, and copies the result rows into new rows
// of a collection the caller hands in. It keeps no rows and no cache: every
// read makes new row objects.
class TQueryEnumerator : public TCustomModelEnumerator {
 public:
  ~TQueryEnumerator() override;
  TQueryEnumerator(const TQueryEnumerator&) = delete;
  TQueryEnumerator& operator=(const TQueryEnumerator&) = delete;

  // Query enumerators are not walked through MoveNext: it reads nothing.
  bool MoveNext() override { return false; }
  // Closes the query and runs the same statement again from its first row.
  void Reset() override;

  // The statement's lines, as sent (joined with line breaks).
  const std::vector<std::string>& SqlLines() const { return lines_; }

 protected:
  // Runs the statement: a refused statement raises the database error and
  // nothing is made.
  TQueryEnumerator(TStorage& storage, std::vector<std::string> lines);

  bool AtEnd() const;
  void Step();

  // The current row's column of that name, NULL read as 0, empty text or date
  // 0. A missing column raises the database's field-not-found error.
  int32_t ReadInt32(const char* column) const;
  // A value outside -32768..32767 raises std::out_of_range.
  int16_t ReadInt16(const char* column) const;
  int64_t ReadInt64(const char* column) const;
  // Fixed-width text comes cut to 255 characters; the row's setter keeps its width.
  std::string ReadText(const char* column) const;
  std::string ReadMemo(const char* column) const;
  Currency ReadCurrency(const char* column) const;
  double ReadNumber(const char* column) const;
  TDateTime ReadDateTime(const char* column) const;

  // LoadInto's precondition: a missing collection fails an assertion.
  static void AssertCollection(const void* rows, const char* enumerator);

 private:
  // The current row's field of that column. Rows are read column after
  // column in one order, so the field positions found for the first row are
  // kept in that order and the next one is tried first: the statement's
  // lookup by name runs once per column, not once per value.
  const db::Field& Column(const char* column) const;

  TStorage& storage_;
  std::vector<std::string> lines_;
  std::unique_ptr<db::Statement> query_;
  mutable std::vector<std::pair<std::string, std::size_t>> columns_;
  mutable std::size_t nextColumn_ = 0;
};
