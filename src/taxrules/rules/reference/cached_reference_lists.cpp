/*
 * Keeps two reference lists in memory for lookups by class code and by street name. Each list sits
 * behind an accessor whose static registers the cache once, with a loader made of a fetch function
 * and a row factory. Streets are sorted by complete name as they are read, and FindDistinctStreet
 * depends on that order. Classes are kept in a TViewClasses so that its key lookup can be used.
 * The references at the end call both accessors at program start.
 */
#include "taxrules/rules/reference/cached_reference_lists.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "data/models/views/view_classes.h"
#include "data/models/views/view_distinctstreets.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/observers/cached_models_registry.h"
#include "taxrules/rules/reference/classe.h"

namespace {

// A row class set on the storage takes precedence over TClasse. Storage() is tested for null here,
// so a factory can be had even before a storage exists.
TModelFactory ClassRowFactory() {
  TStorage* storage = Storage();
  if (storage && storage->ViewClasseClass) return storage->ViewClasseClass;
  return [] { return std::make_unique<TClasse>(); };
}

TModelFactory StreetRowFactory() {
  TStorage* storage = Storage();
  if (storage && storage->ViewDistinctstreetClass) return storage->ViewDistinctstreetClass;
  return [] { return std::make_unique<TCustomViewDistinctstreet>(); };
}

// The largest int32_t value, used as a page size so that the first page holds the whole list.
constexpr int32_t EveryReferenceRow = 2147483647;

TCustomModels* ReadClassRows() {
  return RequiredStorage().TViewClasses_ByCreateFirstPage(EveryReferenceRow, "", "propertyclass");
}

// The database's collation need not order names by their bytes; the list is
// sorted here so that halving by byte comparison finds every name.
TCustomModels* ReadStreetRows() {
  TStorage& storage = RequiredStorage();
  TCustomModels* read = storage.TViewDistinctstreets_ByCreateAll();
  // Pointers into the fetched rows are sorted instead of the rows themselves, so `read` must stay
  // alive until they have been copied.
  std::vector<const TCustomViewDistinctstreet*> order;
  for (int i = 0; i < read->Count(); ++i)
    order.push_back(static_cast<const TCustomViewDistinctstreet*>(read->GetItem(i)));
  std::stable_sort(order.begin(), order.end(),
                   [](const auto* a, const auto* b) { return a->GetCompletename() < b->GetCompletename(); });
  TCustomModels* rows = storage.ModelHeap().Keep(std::make_unique<TCustomModels>(StreetRowFactory()));
  for (const auto* row : order) rows->Add()->Assign(*row);
  // Released only after the copies are made, because `order` points into it. The returned rows
  // remain on the model heap until the loader's ClearSpecificModel is called on them.
  storage.ClearSpecificModel(read);
  return rows;
}

// The kept list is of `TList`, so that its own lookups (FindItemPK) serve it.
template <class TList = TCustomModels>
TCachedTableLoader ReferenceLoader(TCustomModels* (*fetch)(), TModelFactory (*factory)()) {
  TCachedTableLoader loader;
  loader.FetchTable = fetch;
  // The factory function is captured, not its result, so the storage is consulted each time rows
  // are made and a row class set after start-up is still picked up.
  loader.NewRows = [factory] { return std::make_unique<TList>(factory()); };
  loader.ClearSpecificModel = [](TCustomModels* fetched) { RequiredStorage().ClearSpecificModel(fetched); };
  return loader;
}

}  // namespace

TCachedCustomModel& gCachedViewClasses() {
  static TCachedCustomModel& instance = RegisterCachedModel(std::make_unique<TCachedCustomModel>(
      "vns_chg_clas", ReferenceLoader<TViewClasses>(ReadClassRows, ClassRowFactory)));
  return instance;
}

TCachedCustomModel& gCachedViewDistinctStreets() {
  static TCachedCustomModel& instance = RegisterCachedModel(
      std::make_unique<TCachedCustomModel>("vns_chg_si", ReferenceLoader(ReadStreetRows, StreetRowFactory)));
  return instance;
}

const TCustomViewDistinctstreet* FindDistinctStreet(const std::string& completeName) {
  TCustomModels* rows = gCachedViewDistinctStreets().GetDataSet();
  int low = 0;
  // An empty list gives -1, so the loop is skipped and the answer is null.
  int high = rows->Count() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const auto* row = static_cast<const TCustomViewDistinctstreet*>(rows->GetItem(middle));
    // compare uses the same byte order as the sort in ReadStreetRows; changing only one of them
    // would make existing names unfindable. With five rows and the name at index 3, the search
    // tries 2, then 3.
    const int order = row->GetCompletename().compare(completeName);
    if (order == 0) return row;
    if (order < 0)
      low = middle + 1;
    else
      high = middle - 1;
  }
  return nullptr;
}

const TClasse* FindCachedClass(const std::string& propertyClass) {
  const auto* rows = dynamic_cast<const TViewClasses*>(gCachedViewClasses().GetDataSet());
  // The cast also gives null when the row was made by a storage class that is not a TClasse.
  return rows ? dynamic_cast<const TClasse*>(rows->FindItemPK(propertyClass)) : nullptr;
}

namespace {
// Registered when the program starts, so that their events join the database events.
[[maybe_unused]] TCachedCustomModel& ClassesAtStartUp = gCachedViewClasses();
[[maybe_unused]] TCachedCustomModel& StreetsAtStartUp = gCachedViewDistinctStreets();
}  // namespace
