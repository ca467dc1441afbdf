/*
 * Turns a paging request into one finder call: the base class builds the WHERE text, the finder
 * reads the rows, and TakePage makes them the current page. The WHERE text and the boundary key
 * are taken first, because freeing the storage's models or replacing the page may free the very
 * row passed in. CheckMovedPast therefore works with the saved key and not with the row.
 */
#include "framework/rules/keyed_search.h"

#include "foundation/services/model/custom_models.h"
#include "data/storage/storage_core.h"

namespace {

std::string RepeatedPageMessage(const char* direction, int32_t key) {
  return std::string("Paging stopped: the ") + direction + " page read from the row with key " +
         std::to_string(key) + " holds that row again.";
}

}  // namespace

TQORKeyedSearch::TQORKeyedSearch(TStorageCore& storage, TQorPageFinders finders)
    : TVNSSearch(&storage), FFinders(std::move(finders)) {}

void TQORKeyedSearch::Filter(const std::string& where, const std::string& orderBy) {
  TVNSSearch::Filter(where, orderBy);
  GarbageCollect();
  // If the finder throws, Models stays null and does not point at rows that GarbageCollect may
  // have freed.
  Models = nullptr;
  // The base Filter sets BaseFilter and leaves WhereClause as it was, so this read takes
  // BaseFilter.
  TakePage(FFinders.First(RecordsPerPage, BaseFilter, orderBy));
}

void TQORKeyedSearch::FirstPage(const std::string& orderBy) {
  TVNSSearch::FirstPage(orderBy);
  GarbageCollect();
  Models = nullptr;
  TakePage(FFinders.First(RecordsPerPage, WhereClause, orderBy));
}

void TQORKeyedSearch::NextPage(const TCustomModel& model, const std::string& propNames,
                               const std::string& sortFields) {
  TVNSSearch::NextPage(model, propNames, sortFields);
  const int32_t key = FFinders.Key(model);
  GarbageCollect();
  Models = nullptr;
  TakePage(FFinders.Next(key, RecordsPerPage, WhereClause, sortFields));
  CheckMovedPast(key, "next");
}

void TQORKeyedSearch::NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                               const std::string& sortFields) {
  TVNSSearch::NextPage(keyValue, sortValue, propNames, sortFields);
  // An empty or null key reaches the finder as 0. No repeat check follows, since the page is not
  // read from a row.
  const int32_t key = keyValue.IsEmpty() || keyValue.IsNull() ? 0 : keyValue.AsInteger();
  GarbageCollect();
  Models = nullptr;
  TakePage(FFinders.Next(key, RecordsPerPage, WhereClause, sortFields));
}

void TQORKeyedSearch::PriorPage(const TCustomModel& model, const std::string& propNames,
                                const std::string& sortFields) {
  TVNSSearch::PriorPage(model, propNames, sortFields);
  const int32_t key = FFinders.Key(model);
  GarbageCollect();
  Models = nullptr;
  // The sort is turned round so that the rows nearest the boundary come first and the row limit
  // cuts off the distant ones.
  TakePage(FFinders.Prior(key, RecordsPerPage, WhereClause, ReverseSortOrder(sortFields)));
  CheckMovedPast(key, "prior");
}

void TQORKeyedSearch::LastPage(const std::string& orderBy) {
  TVNSSearch::LastPage(orderBy);
  GarbageCollect();
  Models = nullptr;
  TakePage(FFinders.Last(RecordsPerPage, WhereClause, ReverseSortOrder(orderBy)));
}

void TQORKeyedSearch::KeyedPage(const TCustomModel& model, const std::string& propNames,
                                const std::string& sortFields) {
  TVNSSearch::KeyedPage(model, propNames, sortFields);
  const int32_t key = FFinders.Key(model);
  GarbageCollect();
  Models = nullptr;
  // The keyed WHERE text admits rows that tie with model, its own row among them, so
  // CheckMovedPast would reject a correct page here.
  TakePage(FFinders.Next(key, RecordsPerPage, WhereClause, sortFields));
}

bool TQORKeyedSearch::PriorExists(const TCustomModel& model, const std::string& propNames,
                                  const std::string& sortFields) {
  // Called for the text it leaves in WhereClause; its answer is a constant false and is dropped.
  TVNSSearch::PriorExists(model, propNames, sortFields);
  const int32_t key = FFinders.Key(model);
  TCustomModels* before = FFinders.Prior(key, 1, WhereClause, ReverseSortOrder(sortFields));
  const bool exists = before != nullptr && before->Count() > 0;
  // The key is compared while the row still exists, and the row is freed before the throw.
  const bool repeated = exists && FFinders.Key(*before->GetItem(0)) == key;
  if (before) Storage()->ClearSpecificModel(before);
  if (repeated) throw EKeyedPageRepeated(RepeatedPageMessage("prior", key));
  return exists;
}

void TQORKeyedSearch::CheckMovedPast(int32_t boundaryKey, const char* direction) const {
  if (Models == nullptr) return;
  for (int i = 0; i < Models->Count(); ++i)
    if (FFinders.Key(*Models->GetItem(i)) == boundaryKey)
      throw EKeyedPageRepeated(RepeatedPageMessage(direction, boundaryKey));
}
