/*
 * Reads system options from QV_SYSOPTIONS: one row by exact name, a list by prefix, or a value
 * through the process-wide copy. GetSystemOption picks the road: with the copy not enabled it asks
 * the database each time, else it searches rows that are loaded when absent or marked changed.
 */
#include "taxrules/rules/sysoptions/sys_options_table.h"

#include "data/procedures/prepared_read.h"
#include "data/queries/query_enumerators.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/field.h"
#include "ground/db/param.h"

namespace {

constexpr std::size_t SysOptionNameWidth = 50;

}  // namespace

TCachedSysOptionsTable gCachedSysOptionsTable;

std::optional<std::string> ReadSysOptionValue(TStorage& storage, std::string_view key) {
  TPreparedRead read(storage, "select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = :OPTIONNAME");
  read.Param("OPTIONNAME").SetString(std::string(key.substr(0, SysOptionNameWidth)));
  read.Run();
  // A missing row and a row with empty text stay distinct: nullopt against an empty string.
  if (!read.HasRow()) return std::nullopt;
  return read.Field(0).AsString();
}

std::vector<TSysOptionRow> ReadSysOptionRows(TStorage& storage, std::string_view prefix) {
  auto query = storage.GetNewQuery();
  // STARTING WITH compares the prefix as given, with no pattern characters.
  query->SetSql(
      "select OPTIONNAME, OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME starting with :PREFIX order by OPTIONNAME");
  query->ParamByName("PREFIX").SetString(std::string(prefix));
  std::vector<TSysOptionRow> rows;
  for (query->Execute(); !query->Eof(); query->Next())
    rows.push_back({query->FieldByName("OPTIONNAME").AsString(), query->FieldByName("OPTIONVALUE").AsString()});
  return rows;
}

std::optional<std::string> TCachedSysOptionsTable::GetSystemOption(const std::string& key) {
  if (!Enabled) return ReadSysOptionValue(RequiredStorage(), key);
  if (Changed || !FRows) {
    auto rows = TQvSysoptions::CreateWithBaseRows();
    TQvSysoptionsEnumerator::CreateAll(RequiredStorage())->LoadInto(rows.get(), false);
    // The new rows replace the old ones, and Changed is cleared, only after the load succeeded, so
    // a failed load is tried again on the next use.
    FRows = std::move(rows);
    Changed = false;
  }
  const TCustomQvSysoption* row = FRows->FindItemPK(key);
  if (row == nullptr) return std::nullopt;
  return row->GetOptionvalue();
}
