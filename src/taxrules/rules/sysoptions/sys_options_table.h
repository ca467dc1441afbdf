#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/models/prefixed_tables/qv_sysoptions.h"
#include "taxrules/rules/base/cached_table.h"

class TStorage;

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
// the whole table into its own collection on its first use and again on the
// first use after each "vns_chg_sysoptions", and looks names up there with
// FindItemPK; otherwise every use reads the one row. The rows are its own:
// nothing is left on the storage's model heap.
class TCachedSysOptionsTable : public TCachedTable {
 public:
  TCachedSysOptionsTable() : TCachedTable("vns_chg_sysoptions") {}

  // The value of the row named exactly `key` (letter case included), read
  // through the program's storage.
  std::optional<std::string> GetSystemOption(const std::string& key);

  void SysOptionsTableChanged() { TableChanged(); }

 private:
  std::unique_ptr<TQvSysoptions> FRows;
};

extern TCachedSysOptionsTable gCachedSysOptionsTable;
