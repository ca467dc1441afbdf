#pragma once

#include <string>

#include "foundation/services/observers/vns_observer.h"

class TVNSTableAlerter;

// A table copy kept while its change event does not arrive. Registered with
// an alerter it is Enabled and Changed (due for a read); not registered,
// every question goes to the database.
class TCachedTable {
 public:
  explicit TCachedTable(const std::string& eventName);
  virtual ~TCachedTable() = default;
  TCachedTable(const TCachedTable&) = delete;
  TCachedTable& operator=(const TCachedTable&) = delete;

  // With an alerter, registers (enable) or removes the observer; Enabled and
  // Changed both take `enable`. Without one, caching goes off.
  void RegisterObserver(TVNSTableAlerter* alerter, bool enable);
  void TableChanged() { Changed = true; }
  TVNSObserver& Observer() { return FObserver; }

  bool Enabled = false;
  bool Changed = false;

 private:
  TVNSObserver FObserver;
};
