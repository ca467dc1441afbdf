#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "foundation/services/model/custom_models.h"

// What each generated family of the prefixed tables and the views offers, for
// code that handles the families alike (checks of the schema, tests).
struct TRowFamilyColumnInfo {
  std::string_view Name;      // as the database names it
  std::string_view Property;  // the validation caption
  std::string_view Domain;    // the column domain (data/dictionary/domain_catalogue.h)
  bool Key;
  bool Nullable;  // the catalogue marks it nullable
};

struct TRowFamilyInfo {
  std::string_view Name;             // the table or view as the database names it
  std::string_view RowClass;         // the TCustom<Stem> class
  std::string_view CollectionClass;  // empty when the family has none
  std::span<const TRowFamilyColumnInfo> Columns;
  // The TDefault<Stem> row class.
  TModelFactory (*DefaultRowClass)();
  // A new, empty collection of the family with the given row class; null
  // when the family has no collection class.
  std::unique_ptr<TCustomModels> (*CreateCollection)(TModelFactory rowClass);
  // The row implements IQorExposePK.
  bool ExposesPK;
};

// The 18 prefixed tables and the 72 views, in catalogue order.
std::span<const TRowFamilyInfo> PrefixedTableFamilies();
std::span<const TRowFamilyInfo> ViewFamilies();
