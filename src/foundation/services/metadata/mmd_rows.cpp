/*
 * Finds and deletes rows by primary key, comparing the key with each row in turn.
 */
#include "foundation/services/metadata/mmd_rows.h"

namespace mmd {

TMetadataRows::TMetadataRows(const TMetadataTable& table, TModelFactory rowClass)
    : TCustomModels(std::move(rowClass)), table_(&table) {}

TMetadataRow* TMetadataRows::FindByKey(std::vector<TMetadataValue> key) const {
  const std::vector<int>& columns = table_->KeyColumns();
  // Stored texts were cut by SetValue, so an uncut key could never match. A key with too few or
  // too many values finds nothing.
  for (size_t i = 0; i < key.size() && i < columns.size(); ++i)
    key[i].Text = CutToWidth(*table_->Columns[columns[i]].Domain, std::move(key[i].Text));
  for (int index = 0; index < Count(); ++index)
    if (RowAt(index)->HasKey(key)) return RowAt(index);
  return nullptr;
}

void TMetadataRows::DeletePK(const TMetadataRow& row) {
  if (TMetadataRow* found = FindByKeyOf(row)) Delete(IndexOf(found));
}

}  // namespace mmd
