#pragma once

#include <string>
#include <vector>

namespace db {
class Database;
class Transaction;
}  // namespace db

// One listed finding of an import step: the text before the first ":" of its
// description as the parcel, the rest as the description.
struct TImportFindingRow {
  std::string Parcel;
  std::string Description;
  char EntryType = 'W';  // E error, C critical warning, W warning
  bool Highlighted() const { return EntryType == 'E' || EntryType == 'C'; }
};

// The view keys of the findings list: "A" errors and warnings, "E" errors
// only, "W" warnings and critical warnings.
std::vector<TImportFindingRow> ReadImportFindings(db::Database& database, db::Transaction& transaction,
                                                  const std::string& processId, const std::string& viewKey);

// Which entry types a printed findings report holds for a view key.
struct TFindingPrintFlags {
  bool Errors = true;
  bool CriticalWarnings = true;
  bool Warnings = true;
  bool Information = false;
  bool operator==(const TFindingPrintFlags&) const = default;
};
TFindingPrintFlags FindingPrintFlags(const std::string& viewKey);

// Splits a logged description at its first ":".
TImportFindingRow SplitFinding(const std::string& description, char entryType);
