#pragma once

#include <string>
#include <vector>

#include "foundation/services/metadata/mmd_domains.h"

namespace mmd {

// One column of a metadata table: its name in SQL, the row property that
// carries it (also the caption of its validation lines), its domain and its
// position in the primary key (0 when it is not part of it).
struct TMetadataColumn {
  std::string Name;
  std::string Property;
  const TMetadataDomain* Domain;
  int KeyPosition = 0;
};

// A metadata table described once, as data; the rows, readers and writers
// build their values, checks and SQL texts from it.
struct TMetadataTable {
  TMetadataTable(std::string name, std::vector<TMetadataColumn> columns);

  const std::string Name;
  const std::vector<TMetadataColumn> Columns;  // column order

  // Indexes into Columns, in key order (empty for a table without a key).
  const std::vector<int>& KeyColumns() const { return FKeyColumns; }

 private:
  std::vector<int> FKeyColumns;
};

// The six tables.
const TMetadataTable& AppOptionsTable();
const TMetadataTable& UserOptionsTable();
const TMetadataTable& DbAliasesTable();
const TMetadataTable& DbArchivesTable();
const TMetadataTable& DbFoldersTable();
const TMetadataTable& OsOptionsTable();

}  // namespace mmd
