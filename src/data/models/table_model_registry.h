#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "foundation/services/model/custom_models.h"
#include "data/models/table_models.h"

// What each base table's generated family offers, for code that handles the
// tables alike: the storage's caches, checks of the schema, tests.
struct TTableColumnInfo {
  std::string_view Name;    // as the database names it
  std::string_view Domain;  // the column domain (data/dictionary/domain_catalogue.h)
  bool Key;
  bool Nullable;
};

struct TTableModelInfo {
  std::string_view Table;
  std::string_view CollectionClass;
  std::string_view RowClass;  // the TCustom<Stem> class
  std::span<const TTableColumnInfo> Columns;
  // Add gives a new row the table's next temporary key.
  bool DrawsTemporaryId;
  // The TDefault<Stem> row class.
  TModelFactory (*DefaultRowClass)();
  // A new, empty collection of the table with the given row class.
  std::unique_ptr<TTableModels> (*CreateCollection)(TModelFactory rowClass);
};

// Every base table, in the storage's table order.
std::span<const TTableModelInfo> TableModelRegistry();
// The table of that name (exact, upper case), or null.
const TTableModelInfo* FindTableModelInfo(std::string_view table);
