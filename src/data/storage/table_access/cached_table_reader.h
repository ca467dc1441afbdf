#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/dictionary/sql_fragment_check.h"
#include "data/models/table_models.h"
#include "ground/db/statement.h"
#include "data/storage/table_reader.h"

class TStorageCore;

// Base of the generated table readers. A reader runs one SELECT (its lines
// kept for traces and tests) on the storage's shared transaction and brings
// each record into the table's working cache, with a snapshot twin of the
// values as read. A row the working cache already holds is yielded as it is,
// never refreshed; a record whose row was deleted from the working cache in
// the current unit of work is skipped, so reading it again cannot undo the
// delete. Rows are found by key through the caches' key indexes, so a read
// costs the same for every record however many rows the caches hold.
class TCachedTableReader : public TTableReader {
 public:
  ~TCachedTableReader() override;
  TCachedTableReader(const TCachedTableReader&) = delete;
  TCachedTableReader& operator=(const TCachedTableReader&) = delete;

  bool MoveNext() override;
  // Runs the query again from its first record.
  void Reset() override;

  const std::vector<std::string>& SqlLines() const { return lines_; }
  // The working row of the last record taken; null before the first.
  TCustomModel* Current() const override { return current_; }

 protected:
  TCachedTableReader(TStorageCore& storage, TTableModels& working, TTableModels& snapshot,
                     std::vector<std::string> lines);

  // The record's key as the caches' RowKey renders a row's key.
  virtual std::string RecordKey(const db::Statement& query) const = 0;
  // Sets every column of `row` from the record, in column order.
  virtual void Fill(TCustomModel& row, const db::Statement& query) const = 0;

  TStorageCore& storage_;

 private:
  // The working row for the current record, or null when it is to be skipped.
  TCustomModel* TakeRecord();

  TTableModels& working_;
  TTableModels& snapshot_;
  std::vector<std::string> lines_;
  std::unique_ptr<db::Statement> query_;
  TCustomModel* current_ = nullptr;
};

// The text of a nullable text column: NullString for NULL.
std::string ColumnText(const db::Statement& query, const char* column);

// The query lines of the reader kinds. The caller's filter, WHERE and ORDER
// BY texts are checked against the table's columns first (data/
// sql_fragment_check.h): anything else raises ESqlFragmentRefused.
std::vector<std::string> AllLines(const std::string& table);
std::vector<std::string> ParcelnbrFKLines(const std::string& table, const std::string& parcelnbrLiteral);
std::vector<std::string> FilterLines(const std::string& table, const std::string& filter);
// A page of `rowCount` rows, ordered by the caller's order and then, unless
// that already sorts by it, the key order.
std::vector<std::string> PageLines(const std::string& table, int rowCount, const std::string& where,
                                   const std::string& orderBy, const std::string& keyOrder);
// The WHERE text of a keyed page: the key condition alone, or the caller's
// template with the key condition in place of its "%s" outside quotes ("%%"
// is a percent sign, in a literal too; a lone "%" stands for itself). A template
// without "%s" is joined to the key condition with AND, so the page always
// starts past the boundary key.
std::string KeyedPageWhere(const std::string& whereTemplate, const std::string& keyCondition);
// The names a fragment on the table (or prefixed table, or view) may use:
// its name and its columns as the catalogue has them.
TSqlFragmentNames TableFragmentNames(std::string_view table);
