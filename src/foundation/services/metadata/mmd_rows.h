#pragma once

#include <vector>

#include "foundation/services/metadata/mmd_row.h"
#include "foundation/services/model/custom_models.h"

namespace mmd {

// A collection of rows of one metadata table. Rows are found by primary key
// in a linear scan; a table without a key answers its first row.
class TMetadataRows : public TCustomModels {
 public:
  TMetadataRows(const TMetadataTable& table, TModelFactory rowClass);

  const TMetadataTable& Table() const { return *table_; }
  TMetadataRow* RowAt(int index) const { return static_cast<TMetadataRow*>(TCustomModels::GetItem(index)); }
  TMetadataRow* AddRow() { return static_cast<TMetadataRow*>(TCustomModels::Add()); }

  // The first row with that key; each text is cut to its column's width first.
  TMetadataRow* FindByKey(std::vector<TMetadataValue> key) const;
  TMetadataRow* FindByKeyOf(const TMetadataRow& row) const { return FindByKey(row.KeyValues()); }
  // Deletes the row whose key equals the row's, when there is one.
  void DeletePK(const TMetadataRow& row);

 private:
  const TMetadataTable* table_;
};

// The typed face of a collection whose rows are of class Row.
template <class Row>
class TMetadataRowsOf : public TMetadataRows {
 public:
  using TMetadataRows::TMetadataRows;
  Row* Add() { return static_cast<Row*>(AddRow()); }
  Row* GetItem(int index) const { return static_cast<Row*>(RowAt(index)); }
  Row* FindItemPK(const TMetadataRow& row) const { return static_cast<Row*>(FindByKeyOf(row)); }
};

}  // namespace mmd
