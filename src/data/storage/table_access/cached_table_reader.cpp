/*
 * Runs one SELECT and turns its records into rows of a pair of caches, and builds the SELECT texts
 * for such readers. Each record is looked up by key in the working cache, then in the snapshot
 * cache, and only a key found in neither creates rows: one to edit and one copy of the values as
 * read, linked by item ID. The text builders check the caller's fragments against the table's
 * columns before joining them to the SELECT.
 */
#include "data/storage/table_access/cached_table_reader.h"

#include <stdexcept>

#include "data/dictionary/column_readers.h"
#include "data/models/row_family_registry.h"
#include "data/models/table_model_registry.h"
#include "data/storage/dao_utils.h"
#include "data/storage/storage_core.h"

TCachedTableReader::TCachedTableReader(TStorageCore& storage, TTableModels& working, TTableModels& snapshot,
                                       std::vector<std::string> lines)
    : storage_(storage), working_(working), snapshot_(snapshot), lines_(std::move(lines)) {
  std::string sql;
  for (const std::string& line : lines_) sql += line + "\n";
  query_ = storage_.GetNewQuery();
  // The lines carry every value as a literal: no parameter markers to look for.
  query_->SetParamCheck(false);
  query_->SetSql(sql);
  // The query runs during construction, so a failing SELECT raises here. The call is virtual, but
  // at this point it reaches this class's Reset, not an override.
  Reset();
}

TCachedTableReader::~TCachedTableReader() {
  try {
    query_->Close();
  } catch (...) {
    // The query goes away with the reader.
  }
}

void TCachedTableReader::Reset() {
  query_->Close();
  query_->Execute();
}

bool TCachedTableReader::MoveNext() {
  while (!query_->Eof()) {
    TCustomModel* row = TakeRecord();
    // The query moves on before the row is tested, so a skipped record cannot hold the loop. The
    // row lives in the cache and does not depend on the query's position.
    query_->Next();
    if (row) {
      current_ = row;
      return true;
    }
  }
  return false;
}

TCustomModel* TCachedTableReader::TakeRecord() {
  const std::string key = RecordKey(*query_);
  if (TCustomModel* cached = working_.FindKey(key)) return cached;
  // Example: a record read with key 7 whose working row was then given key 9 is not found above,
  // but its snapshot still has key 7 and leads by item ID to that working row. Without this step
  // the record would be added a second time.
  if (TCustomModel* asRead = snapshot_.FindKey(key)) {
    // Read before in this unit of work: its working row, whose key the caller
    // may have changed, or nothing when the caller deleted it.
    return working_.FindItemID(asRead->TwinItemID);
  }
  // Filled before they join, so both join the key indexes with their key.
  std::unique_ptr<TCustomModel> filled = working_.CreateItem();
  Fill(*filled, *query_);
  TCustomModel* row = working_.Append(std::move(filled));
  row->DataInitialized();
  std::unique_ptr<TCustomModel> copy = snapshot_.CreateItem();
  // The copy is taken before the caller sees the row, so it holds the values as read, which the
  // writer later compares with the edited ones.
  copy->Clone(*row);
  copy->SyncKeyId = row->SyncKeyId;
  TCustomModel* twin = snapshot_.Append(std::move(copy));
  // Both links are needed: the writer finds a working row's old values through the row's link, and
  // recognises a deleted row by a snapshot link that no working row answers.
  row->TwinItemID = twin->ID();
  twin->TwinItemID = row->ID();
  return row;
}

std::string ColumnText(const db::Statement& query, const char* column) {
  std::string value;
  QColToString(query, column, value);
  return value;
}

std::vector<std::string> AllLines(const std::string& table) {
  return {"select *", "  from " + table};
}

std::vector<std::string> ParcelnbrFKLines(const std::string& table, const std::string& parcelnbrLiteral) {
  return {"       select *", "         from " + table, " where PARCELNBR = " + parcelnbrLiteral};
}

std::vector<std::string> FilterLines(const std::string& table, const std::string& filter) {
  CheckFilterFragment(filter, TableFragmentNames(table));
  return {"       select *", "         from " + table, "        where " + filter};
}

std::vector<std::string> PageLines(const std::string& table, int rowCount, const std::string& where,
                                   const std::string& orderBy, const std::string& keyOrder) {
  const TSqlFragmentNames names = TableFragmentNames(table);
  CheckFilterFragment(where, names);
  CheckOrderByFragment(orderBy, names);
  std::vector<std::string> lines{"       select first " + std::to_string(rowCount) + " *", "         from " + table};
  if (!where.empty()) lines.push_back("      where (" + where + ")");
  lines.push_back("        order by ");
  if (orderBy.empty()) {
    lines.push_back("        " + keyOrder);
  } else {
    lines.push_back("        " + orderBy);
    // The key order breaks ties, so rows with equal sort values keep a fixed place from page to
    // page. Ordering by NAME with key order ID gives "NAME , ID".
    if (!TDAOUtils::SortingByPK(orderBy, keyOrder)) lines.push_back("        , " + keyOrder);
  }
  return lines;
}

std::string KeyedPageWhere(const std::string& whereTemplate, const std::string& keyCondition) {
  if (whereTemplate.empty()) return keyCondition;
  std::string result;
  bool placed = false;
  bool quoted = false;
  for (std::size_t i = 0; i < whereTemplate.size(); ++i) {
    const char c = whereTemplate[i];
    // A doubled quote inside a literal flips this twice, so the scan is still inside the literal
    // after it.
    if (c == '\'') quoted = !quoted;
    // Example: the template "A = '5%%' and %s" with key condition "K > 8" gives "A = '5%' and K >
    // 8". At the last character the next one counts as zero, so a final "%" is kept.
    const char next = i + 1 < whereTemplate.size() ? whereTemplate[i + 1] : '\0';
    // "%%" is one percent sign everywhere; a "%s" inside a literal is text.
    if (c != '%' || (next != '%' && (next != 's' || quoted))) {
      result += c;
      continue;
    }
    if (next == 's') {
      result += keyCondition;
      placed = true;
    } else {
      result += '%';
    }
    ++i;
  }
  // Without a place for it, the key condition still bounds the page.
  return placed ? result : "(" + result + ") and " + keyCondition;
}

// Looks among the table models first, then the prefixed tables and the views. A name found in none
// of them comes back with no columns.
TSqlFragmentNames TableFragmentNames(std::string_view table) {
  TSqlFragmentNames names{table, {}, {}};
  if (const TTableModelInfo* info = FindTableModelInfo(table)) {
    for (const TTableColumnInfo& column : info->Columns) names.Columns.push_back(column.Name);
    return names;
  }
  for (auto families : {PrefixedTableFamilies(), ViewFamilies()}) {
    for (const TRowFamilyInfo& family : families) {
      if (family.Name != table) continue;
      for (const TRowFamilyColumnInfo& column : family.Columns) names.Columns.push_back(column.Name);
      return names;
    }
  }
  return names;
}
