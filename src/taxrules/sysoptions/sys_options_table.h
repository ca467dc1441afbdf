#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/observers/vns_observer.h"

class TStorage;
class TVNSTableAlerter;

// One row of QV_SYSOPTIONS as the options read it.
struct TSysOptionRow {
  std::string OptionName;
  std::string OptionValue;
};

// The value of the row named exactly `key` (cut to 50 characters), read now;
// nullopt when there is no such row. The key is bound as a parameter.
std::optional<std::string> ReadSysOptionValue(TStorage& storage, std::string_view key);
// Every row whose name begins with `prefix` (all rows for an empty prefix), by name.
std::vector<TSysOptionRow> ReadSysOptionRows(TStorage& storage, std::string_view prefix);

// The process-wide copy of QV_SYSOPTIONS. Registered with an alerter it reads
// the whole table on its first use and again on the first use after each
// "vns_chg_sysoptions"; otherwise every use reads the one row. The rows are
// its own: nothing is left on the storage's model heap.
class TCachedSysOptionsTable {
 public:
  TCachedSysOptionsTable();
  TCachedSysOptionsTable(const TCachedSysOptionsTable&) = delete;
  TCachedSysOptionsTable& operator=(const TCachedSysOptionsTable&) = delete;

  // The value of the row named exactly `key` (letter case included), read
  // through the program's storage.
  std::optional<std::string> GetSystemOption(const std::string& key);

  // With an alerter, registers (enable) or removes the observer; Enabled and
  // Changed both take `enable`. Without one, caching goes off.
  void RegisterObserver(TVNSTableAlerter* alerter, bool enable);
  void SysOptionsTableChanged() { Changed = true; }

  TVNSObserver& Observer() { return FObserver; }
  bool Enabled = false;
  bool Changed = false;

 private:
  TVNSObserver FObserver;
  std::vector<TSysOptionRow> FRows;
};

extern TCachedSysOptionsTable gCachedSysOptionsTable;
