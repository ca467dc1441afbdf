/*
 * Serves a search page by page through the finder functions it was given, which locate a page by a
 * row's integer key. Each paging call first runs the inherited method, then releases the old page,
 * and finally stores the finder's result in Models. Forward pages pass the sort order as given;
 * backward pages pass it reversed.
 */
#include "framework/keyed_search.h"

#include "foundation/model/custom_models.h"
#include "storage/storage_core.h"

TQORKeyedSearch::TQORKeyedSearch(TStorageCore& storage, TQorPageFinders finders)
    : TVNSSearch(&storage), FFinders(std::move(finders)) {}

void TQORKeyedSearch::Filter(const std::string& where, const std::string& orderBy) {
  TVNSSearch::Filter(where, orderBy);
  GarbageCollect();
  // Cleared before the fetch, so that a finder that throws leaves no pointer to the previous page
  // behind. The other paging methods do the same.
  Models = nullptr;
  Models = FFinders.First(RecordsPerPage, BaseFilter, orderBy);
}

void TQORKeyedSearch::FirstPage(const std::string& orderBy) {
  TVNSSearch::FirstPage(orderBy);
  GarbageCollect();
  Models = nullptr;
  Models = FFinders.First(RecordsPerPage, WhereClause, orderBy);
}

void TQORKeyedSearch::NextPage(const TCustomModel& model, const std::string& propNames,
                               const std::string& sortFields) {
  TVNSSearch::NextPage(model, propNames, sortFields);
  // The key is taken before GarbageCollect, because the model may belong to the page being
  // released and is not touched afterwards.
  const int32_t key = FFinders.Key(model);
  GarbageCollect();
  Models = nullptr;
  Models = FFinders.Next(key, RecordsPerPage, WhereClause, sortFields);
}

void TQORKeyedSearch::NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                               const std::string& sortFields) {
  TVNSSearch::NextPage(keyValue, sortValue, propNames, sortFields);
  // A missing key value becomes 0 instead of being converted. The sort value goes to the inherited
  // method only; the finder gets just the key.
  const int32_t key = keyValue.IsEmpty() || keyValue.IsNull() ? 0 : keyValue.AsInteger();
  GarbageCollect();
  Models = nullptr;
  Models = FFinders.Next(key, RecordsPerPage, WhereClause, sortFields);
}

void TQORKeyedSearch::PriorPage(const TCustomModel& model, const std::string& propNames,
                                const std::string& sortFields) {
  TVNSSearch::PriorPage(model, propNames, sortFields);
  const int32_t key = FFinders.Key(model);
  GarbageCollect();
  Models = nullptr;
  // Walking backwards from the key needs the reversed order, so that the finder meets the nearest
  // preceding rows first.
  Models = FFinders.Prior(key, RecordsPerPage, WhereClause, ReverseSortOrder(sortFields));
}

void TQORKeyedSearch::LastPage(const std::string& orderBy) {
  TVNSSearch::LastPage(orderBy);
  GarbageCollect();
  Models = nullptr;
  Models = FFinders.Last(RecordsPerPage, WhereClause, ReverseSortOrder(orderBy));
}

void TQORKeyedSearch::KeyedPage(const TCustomModel& model, const std::string& propNames,
                                const std::string& sortFields) {
  TVNSSearch::KeyedPage(model, propNames, sortFields);
  const int32_t key = FFinders.Key(model);
  GarbageCollect();
  Models = nullptr;
  // Makes the same finder call as NextPage, starting from the model's key.
  Models = FFinders.Next(key, RecordsPerPage, WhereClause, sortFields);
}

bool TQORKeyedSearch::PriorExists(const TCustomModel& model, const std::string& propNames,
                                  const std::string& sortFields) {
  TVNSSearch::PriorExists(model, propNames, sortFields);
  // Asks for a single row, which is enough to know. The inherited method's result is not used, and
  // Models keeps the current page.
  TCustomModels* before = FFinders.Prior(FFinders.Key(model), 1, WhereClause, ReverseSortOrder(sortFields));
  const bool exists = before != nullptr && before->Count() > 0;
  // This probe result is not stored in Models, so it is released here, after its count was read.
  if (before) Storage()->ClearSpecificModel(before);
  return exists;
}
