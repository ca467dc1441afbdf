/*
 * Reads the logged findings of one import process and turns each into a row with parcel, text and
 * type. ReadImportFindings filters and sorts in SQL, then passes every description through
 * SplitFinding.
 */
#include "importexport/rules/findings/import_finding_rows.h"

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

constexpr size_t kDescriptionWidth = 255;

}  // namespace

TImportFindingRow SplitFinding(const std::string& description, char entryType) {
  // The cut comes before the search, so a colon past the 255th character isn't found and the
  // parcel stays empty.
  const std::string text = description.substr(0, kDescriptionWidth);
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return {"", text, entryType};
  return {text.substr(0, colon), text.substr(colon + 1), entryType};
}

std::vector<TImportFindingRow> ReadImportFindings(db::Database& database, db::Transaction& transaction,
                                                  const std::string& processId, const std::string& viewKey) {
  std::string sql =
      "select ENTRY_TYPE, ENTRY_DESCRIPTION from VIEW_SY_EVT_ENTRIES"
      " where entry_process = :PROCESS and not (entry_type = 'I')";
  if (viewKey == "W") sql += " and (entry_type in ('W','C'))";
  if (viewKey == "E") sql += " and (entry_type='E')";
  // Errors sort first, then critical warnings, then the rest, each group by entry_id.
  sql += " order by case entry_type when 'E' then 0 when 'C' then 1 else 2 end, entry_id";
  db::Statement query(database, sql, &transaction);
  query.ParamByName("PROCESS").SetString(processId);
  std::vector<TImportFindingRow> rows;
  for (query.Execute(); !query.Eof(); query.Next()) {
    const std::string type = query.Fields(0).AsString();
    // A finding with an empty type counts as a warning.
    rows.push_back(SplitFinding(query.Fields(1).AsString(), type.empty() ? 'W' : type[0]));
  }
  query.Close();
  return rows;
}

TFindingPrintFlags FindingPrintFlags(const std::string& viewKey) {
  // The flags stand in the order errors, critical warnings, warnings, information.
  if (viewKey == "E") return {true, false, false, false};
  if (viewKey == "W") return {false, true, true, false};
  return {};
}
