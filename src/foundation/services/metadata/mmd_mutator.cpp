/*
 * Turns the differences between two caches of one table into SQL text and runs it.
 * PendingStatements compares the caches and collects the texts, and ApplyUpdates passes them one
 * by one to ApplySQL. Neither changes the caches or ends a transaction, so the caller has to
 * commit and then clear both caches; otherwise the same differences would be found again.
 */
#include "foundation/services/metadata/mmd_mutator.h"

#include "foundation/services/logging/trace.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"

namespace mmd {

namespace {

std::string Literal(const TMetadataColumn& column, const TMetadataRow& row, int index) {
  return DomainValueAsSqlString(*column.Domain, row.Value(index));
}

void DropLastComma(std::string& list) {
  if (!list.empty() && list.back() == ',') list.pop_back();
}

}  // namespace

TMetadataMutator::TMetadataMutator(TStorage& storage, TMetadataRows& snapshot, TMetadataRows& working)
    : storage_(storage),
      table_(working.Table()),
      snapshot_(snapshot),
      working_(working),
      statement_(std::make_unique<db::Statement>(storage.Database())) {}

// Defined here because the header only forward-declares db::Statement, and the unique_ptr needs
// the complete type to delete it.
TMetadataMutator::~TMetadataMutator() = default;

void TMetadataMutator::ApplyUpdates() {
  for (const std::string& text : PendingStatements()) ApplySQL(text);
}

std::vector<std::string> TMetadataMutator::PendingStatements() const {
  std::vector<std::string> texts;
  const auto add = [&texts](std::string text) {
    // An unchanged row gives an empty update text, which is dropped here.
    if (!Trim(text).empty()) texts.push_back(std::move(text));
  };
  // Rows pair by key alone. If a row's key changes from A to B, this loop finds no snapshot row
  // for B and inserts it, and the next loop deletes A.
  for (int index = 0; index < working_.Count(); ++index) {
    const TMetadataRow* row = working_.RowAt(index);
    const TMetadataRow* old = snapshot_.FindByKeyOf(*row);
    add(old ? GenUpdateSQL(old, row) : GenInsertSQL(row));
  }
  for (int index = 0; index < snapshot_.Count(); ++index) {
    const TMetadataRow* old = snapshot_.RowAt(index);
    if (!working_.FindByKeyOf(*old)) add(GenDeleteSQL(old));
  }
  return texts;
}

std::string TMetadataMutator::GenInsertSQL(const TMetadataRow* row) const {
  if (!row) return {};
  std::string columns, values;
  for (int i = 0; i < static_cast<int>(table_.Columns.size()); ++i) {
    columns += table_.Columns[i].Name + ",";
    values += Literal(table_.Columns[i], *row, i) + ",";
  }
  DropLastComma(columns);
  DropLastComma(values);
  return "insert into " + table_.Name + " " + "    (" + columns + ")" + "values (" + values + ")";
}

// Joins the key columns with "and"; a table without a key gives empty text, and the callers then
// leave out the where clause, so their statement covers the whole table.
std::string TMetadataMutator::WhereList(const TMetadataRow& row) const {
  std::string where;
  for (int column : table_.KeyColumns()) {
    where += (where.empty() ? " " : " and ") + table_.Columns[column].Name + " = " +
             Literal(table_.Columns[column], row, column);
  }
  return where;
}

std::string TMetadataMutator::GenUpdateSQL(const TMetadataRow* oldRow, const TMetadataRow* newRow) const {
  if (!oldRow || !newRow) return {};
  std::string set;
  for (int i = 0; i < static_cast<int>(table_.Columns.size()); ++i)
    if (!(oldRow->Value(i) == newRow->Value(i)))
      set += table_.Columns[i].Name + " = " + Literal(table_.Columns[i], *newRow, i) + ",";
  if (set.empty()) return {};
  DropLastComma(set);
  std::string text = "update " + table_.Name + " " + "   set " + set + " ";
  // The old row supplies the key, since its values are the ones the database still holds.
  const std::string where = WhereList(*oldRow);
  if (!where.empty()) text += " where " + where;
  return text;
}

std::string TMetadataMutator::GenDeleteSQL(const TMetadataRow* row) const {
  if (!row) return {};
  std::string text = "delete   from " + table_.Name + " ";
  const std::string where = WhereList(*row);
  if (!where.empty()) text += " where " + where;
  return text;
}

void TMetadataMutator::ApplySQL(const std::string& text) {
  if (Trim(text).empty()) return;
  Trace(text);
  statement_->ExecuteText(text);
}

}  // namespace mmd
