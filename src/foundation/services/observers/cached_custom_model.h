#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/services/model/custom_models.h"
#include "foundation/services/observers/vns_observer.h"

class TVNSTableAlerter;

// How a cached list reads its table through the storage.
struct TCachedTableLoader {
  // Reads the table's current rows into a new collection on the storage's
  // model heap.
  std::function<TCustomModels*()> FetchTable;
  // A new, empty collection of the table's row class, owned by the caller.
  std::function<std::unique_ptr<TCustomModels>()> NewRows;
  // Takes a fetched collection off the model heap and frees it.
  std::function<void(TCustomModels* fetched)> ClearSpecificModel;
};

// A list of a table's rows kept in memory while the table does not change.
// Registered with an alerter (observed), the list reads its table on its
// first use and again on the first use after each change event of the
// table; until then GetDataSet answers the same collection, whose rows share
// the state of the rows as read. Not observed, every use reads the table.
//
// The list's observer must leave the alerter before the list is destroyed:
// the destructor does not unregister it (the alerter is freed when the
// database closes, before the lists).
class TCachedCustomModel {
 public:
  TCachedCustomModel(const std::string& eventName, TCachedTableLoader loader);
  virtual ~TCachedCustomModel() = default;
  TCachedCustomModel(const TCachedCustomModel&) = delete;
  TCachedCustomModel& operator=(const TCachedCustomModel&) = delete;

  // With an alerter, registers the list's observer (value true) or
  // unregisters it (false); the list is then observed and due for a read, or
  // not observed. Without one the list is only marked not observed.
  void RegisterObserver(TVNSTableAlerter* alerter, bool value);

  // Not observed: the rows just read, on the model heap (valid until the
  // heap is cleared). Observed: the cached rows, read first when stale; the
  // collection stays the list's until the next change. A read error
  // propagates and leaves the list stale.
  TCustomModels* GetDataSet();

  std::string GetEventName() const { return FObserver.EventName; }
  // The table changed: the next use reads it again.
  void TableChanged() { FStale = true; }

  TVNSObserver& Observer() { return FObserver; }
  bool Observed() const { return FObserved; }
  bool Stale() const { return FStale; }
  TCustomModels* Rows() const { return FRows.get(); }

 private:
  void ReadRows();

  TVNSObserver FObserver;
  bool FObserved = false;
  bool FStale = false;
  std::unique_ptr<TCustomModels> FRows;
  TCachedTableLoader FLoader;
};
