#pragma once

#include <string>

namespace db {
class Database;
class Transaction;
}  // namespace db

// One row of the event log (table SY_EVT_ENTRIES) as a logger writes it.
struct TEventEntry {
  std::string Process;
  char EntryType = 'I';
  std::string Source;
  std::string Category;
  std::string SubCategory;
  std::string Description;
  std::string SubData;
};

// Column widths of SY_EVT_ENTRIES.
struct TEventEntryWidths {
  static constexpr size_t Process = 38;
  static constexpr size_t Source = 15;
  static constexpr size_t Category = 30;
  static constexpr size_t SubCategory = 30;
  static constexpr size_t Description = 255;
  static constexpr size_t SubData = 64;
};

// Inserts the entry in `transaction` with bound parameters, each value cut
// to its column's width; an empty sub-data leaves ENTRY_SUBDATA to its
// default. The table's trigger sets ENTRY_ID, ENTRY_STAMP and
// ENTRY_USER. Raises db::EDatabaseError.
void InsertEventEntry(db::Database& database, db::Transaction& transaction, const TEventEntry& entry);
