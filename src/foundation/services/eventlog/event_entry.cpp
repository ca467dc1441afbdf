/*
 * Writes one event-log row through a parameterised insert, choosing between two statements by
 * whether the entry has sub-data. The insert executes inside the caller's transaction, and the
 * commit is left to the caller.
 */
#include "foundation/services/eventlog/event_entry.h"

#include <string_view>

#include "ground/db/statement.h"

namespace {

constexpr const char* InsertSql =
    "INSERT INTO SY_EVT_ENTRIES (ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_SUBCATEGORY, "
    "ENTRY_DESCRIPTION) VALUES (:PROCESS, :ENTRY_TYPE, :SOURCE, :CATEGORY, :SUBCATEGORY, :DESCRIPTION)";

// An entry with sub-data names the column; without, the column's default holds.
constexpr const char* InsertWithSubDataSql =
    "INSERT INTO SY_EVT_ENTRIES (ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE, ENTRY_CATEGORY, ENTRY_SUBCATEGORY, "
    "ENTRY_DESCRIPTION, ENTRY_SUBDATA) VALUES (:PROCESS, :ENTRY_TYPE, :SOURCE, :CATEGORY, :SUBCATEGORY, "
    ":DESCRIPTION, :SUBDATA)";

// Width counts bytes, not characters: a 300-byte description keeps its first 255. A shorter value
// passes whole. The view points into value, so that string must outlive its use.
std::string_view Cut(const std::string& value, size_t width) {
  return std::string_view(value).substr(0, width);
}

}  // namespace

void InsertEventEntry(db::Database& database, db::Transaction& transaction, const TEventEntry& entry) {
  // The same flag picks the statement and guards the SUBDATA binding below, since InsertSql has no
  // :SUBDATA parameter to bind.
  const bool withSubData = !entry.SubData.empty();
  db::Statement insert(database, withSubData ? InsertWithSubDataSql : InsertSql, &transaction);
  insert.ParamByName("PROCESS").SetString(Cut(entry.Process, TEventEntryWidths::Process));
  insert.ParamByName("ENTRY_TYPE").SetString(std::string(1, entry.EntryType));
  insert.ParamByName("SOURCE").SetString(Cut(entry.Source, TEventEntryWidths::Source));
  insert.ParamByName("CATEGORY").SetString(Cut(entry.Category, TEventEntryWidths::Category));
  insert.ParamByName("SUBCATEGORY").SetString(Cut(entry.SubCategory, TEventEntryWidths::SubCategory));
  insert.ParamByName("DESCRIPTION").SetString(Cut(entry.Description, TEventEntryWidths::Description));
  if (withSubData) insert.ParamByName("SUBDATA").SetString(Cut(entry.SubData, TEventEntryWidths::SubData));
  insert.Execute();
}
