/*
 * Reads parcel notes a page at a time through four of the storage's page finders and puts note
 * rules over the row at the current position. A wrapper empties the storage's note cache before
 * each page read, and RECORDID is the key that marks a page boundary.
 */
#include "parcels/rules/parcel_note_search.h"

#include "parcels/rules/parcel_note.h"
#include "data/storage/storage.h"

namespace {

// A finder of the storage that first empties the cached notes.
template <class Finder>
auto AfterCacheReset(TStorage& storage, Finder finder) {
  // The storage is captured by reference, so it must outlive the search that keeps these finders.
  return [&storage, finder](auto... arguments) -> TCustomModels* {
    storage.ParcelnotesCacheReset({});
    return (storage.*finder)(arguments...);
  };
}

TQorPageFinders ParcelNoteFinders(TStorage& storage) {
  return TQorPageFinders{
      AfterCacheReset(storage, &TStorage::TParcelnotes_ByCreateFirstPage),
      AfterCacheReset(storage, &TStorage::TParcelnotes_ByCreateLastPage),
      AfterCacheReset(storage, &TStorage::TParcelnotes_ByCreateNextPage),
      AfterCacheReset(storage, &TStorage::TParcelnotes_ByCreatePriorPage),
      [](const TCustomModel& row) -> int32_t { return static_cast<const TCustomParcelnote&>(row).GetRecordID(); }};
}

}  // namespace

TVNSTblParcelNoteSearch::TVNSTblParcelNoteSearch(TStorage& storage)
    : TQORKeyedSearch(storage, ParcelNoteFinders(storage)) {}

bool TVNSTblParcelNoteViewService::Find(int32_t recordID) {
  for (int i = 0; i < PageCount(); ++i) {
    const auto* note = static_cast<const TCustomParcelnote*>(PageRow(i));
    if (note->GetRecordID() != recordID) continue;
    SetPos(i);
    return true;
  }
  return false;
}

std::unique_ptr<TQORBusinessRules> TVNSTblParcelNoteViewService::GenerateBusinessRules(TCustomModel* model) {
  if (!model) return TTblParcelNoteBusinessRules::CreateEmpty();
  // A row of another class makes this reference cast throw std::bad_cast, so the storage must be
  // building PARCELNOTES rows as TTblParcelNote.
  return std::make_unique<TTblParcelNoteBusinessRules>(&dynamic_cast<TTblParcelNote&>(*model));
}

TTblParcelNoteBusinessRules* TVNSTblParcelNoteViewService::GetParcelNoteBusinessRules() const {
  return static_cast<TTblParcelNoteBusinessRules*>(GetBusinessRules());
}
