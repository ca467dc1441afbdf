#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/rules/qor_search.h"

// The page finders of one query object (its _ByCreate...Page finders) and its
// key, which is all a screen's search has to give.
struct TQorPageFinders {
  using TPageFinder =
      std::function<TCustomModels*(int32_t rowCount, const std::string& where, const std::string& orderBy)>;
  using TKeyedPageFinder = std::function<TCustomModels*(int32_t boundaryKey, int32_t rowCount, const std::string& where,
                                                        const std::string& orderBy)>;
  TPageFinder First;
  TPageFinder Last;
  TKeyedPageFinder Next;
  TKeyedPageFinder Prior;
  std::function<int32_t(const TCustomModel& row)> Key;
};

// The finders of one table or view of a storage: its _ByCreateFirstPage,
// _ByCreateLastPage, _ByCreateNextPage and _ByCreatePriorPage members and
// the row's key.
template <class Storage, class First, class Last, class Next, class Prior>
TQorPageFinders StoragePageFinders(Storage& storage, First first, Last last, Next next, Prior prior,
                                   std::function<int32_t(const TCustomModel& row)> key) {
  Storage* rows = &storage;
  return TQorPageFinders{
      [rows, first](int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
        return (rows->*first)(n, w, o);
      },
      [rows, last](int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
        return (rows->*last)(n, w, o);
      },
      [rows, next](int32_t k, int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
        return (rows->*next)(k, n, w, o);
      },
      [rows, prior](int32_t k, int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
        return (rows->*prior)(k, n, w, o);
      },
      std::move(key)};
}

// A next or prior page that holds the row it was read from again: its WHERE
// text does not move past that row, and paging on would go round for ever.
class EKeyedPageRepeated : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A search that reads its pages through a query object's finders: each
// operation prepares the WHERE text, frees the storage's models and reads
// one page. A WHERE text that cannot be built (an unknown property) raises
// before anything is freed or read, so the page stays as it was. A next or
// prior page read from a row that brings that row back raises
// EKeyedPageRepeated (the page read stays).
class TQORKeyedSearch : public TVNSSearch {
 public:
  TQORKeyedSearch(TStorageCore& storage, TQorPageFinders finders);

  void Filter(const std::string& where, const std::string& orderBy) override;
  void FirstPage(const std::string& orderBy) override;
  void NextPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) override;
  void NextPage(const Variant& keyValue, const Variant& sortValue, const std::string& propNames,
                const std::string& sortFields) override;
  void PriorPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) override;
  void LastPage(const std::string& orderBy) override;
  void KeyedPage(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) override;
  // Reads one row before model (the page is left alone).
  bool PriorExists(const TCustomModel& model, const std::string& propNames, const std::string& sortFields) override;
  Variant RowKey(const TCustomModel& row) const override { return Variant(FFinders.Key(row)); }

 private:
  void CheckMovedPast(int32_t boundaryKey, const char* direction) const;

  TQorPageFinders FFinders;
};
