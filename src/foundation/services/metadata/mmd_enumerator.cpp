/*
 * Runs one select and turns its records into cached rows. The constructor executes the query
 * through Reset, and each MoveNext reads one record, looks its key up in the storage's working
 * cache, and adds a row only when the key is new there. Edits made to a cached row therefore
 * survive a second read. MoveNext needs an open storage, because it asks for the table's block.
 */
#include "foundation/services/metadata/mmd_enumerator.h"

#include "foundation/services/metadata/mmd_storage.h"
#include "ground/db/statement.h"

namespace mmd {

TMetadataEnumerator::TMetadataEnumerator(TStorage& storage, const TMetadataTable& table, std::string sql)
    : storage_(storage), table_(table), sql_(std::move(sql)) {
  Reset();
}

TMetadataEnumerator::~TMetadataEnumerator() {
  if (query_) query_->Close();
}

std::string TMetadataEnumerator::AllSql(const TMetadataTable& table) {
  return "select *\n  from " + table.Name;
}

std::string TMetadataEnumerator::TailSql(const TMetadataTable& table, const std::string& tail) {
  return "       select " + table.Name + ".* \n" + tail;
}

// Values pair with key columns by position: two values give one "where" and one "and", while an
// empty key gives no condition at all.
std::string TMetadataEnumerator::KeySql(const TMetadataTable& table, const std::vector<TMetadataValue>& key) {
  std::string sql = "       select *\n         from " + table.Name;
  const std::vector<int>& columns = table.KeyColumns();
  for (size_t i = 0; i < columns.size() && i < key.size(); ++i) {
    const TMetadataColumn& column = table.Columns[columns[i]];
    sql += (i == 0 ? "\n where " : "\n   and ") + column.Name + " = " + DomainValueAsSqlString(*column.Domain, key[i]);
  }
  return sql;
}

void TMetadataEnumerator::Reset() {
  if (query_) query_->Close();
  query_ = std::make_unique<db::Statement>(storage_.Database(), sql_);
  query_->Execute();
  current_ = nullptr;
}

bool TMetadataEnumerator::MoveNext() {
  if (query_->Eof()) return false;
  std::vector<TMetadataValue> record(table_.Columns.size());
  for (size_t i = 0; i < record.size(); ++i) {
    const db::Field& field = query_->FieldByName(table_.Columns[i].Name);
    // A NULL field leaves its slot as created, with empty text and a zero stamp.
    if (field.IsNull()) continue;
    if (table_.Columns[i].Domain->IsDateTime)
      record[i].Stamp = field.AsDateTime();
    else
      record[i].Text = field.AsString();
  }
  std::vector<TMetadataValue> key;
  for (int column : table_.KeyColumns()) key.push_back(record[column]);

  TStorage::TTableBlock& block = storage_.Block(table_);
  current_ = block.Working->FindByKey(key);
  if (!current_) {
    current_ = block.Working->AddRow();
    for (size_t i = 0; i < record.size(); ++i) current_->SetValue(static_cast<int>(i), record[i]);
    current_->DataInitialized();
    // The snapshot can still hold this key after its working row was deleted; the check keeps one
    // snapshot row per key.
    if (!block.Snapshot->FindByKeyOf(*current_)) block.Snapshot->AddRow()->Clone(*current_);
  }
  query_->Next();
  return true;
}

}  // namespace mmd
