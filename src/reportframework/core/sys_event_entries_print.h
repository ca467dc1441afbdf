#pragma once

#include <string>

#include "platform/report/table.h"

class IFormPrints;
namespace db {
class Database;
}

// The system event entries' types a print lists: E, C, W and I.
struct TSysEventTypes {
  bool Errors = true;
  bool CritWarnings = true;
  bool Warnings = true;
  bool Information = false;
};

// The template of the event-entries print, in the report folder.
inline constexpr const char* SysEventTemplateName = "SysEvent.RTM";

// "Select * from SY_EVT_ENTRIES" of the checked types (in the order E, W, I,
// C) and, with `oneProcess`, of the process bound as :PROCESS, by entry id.
// No type checked raises.
std::string SysEventListingSql(const TSysEventTypes& types, bool oneProcess);

// The entries of one process and the types into `entries` (pipeline
// "ppSYEntry"), read in a transaction of their own.
void ReadSysEventEntries(db::Database& database, const std::string& processId, const TSysEventTypes& types,
                         report::Table& entries);
// The print's one title row (pipeline "ppTransfer"): ReportTitle (at most 100
// characters), Mode and AsciiFileLocation.
report::Table SysEventTitleTable(const std::string& title);

// Prints the entries of one process and the types under the title: the
// template at `templatePath` previewed over the pipelines "ppSYEntry" and
// "ppTransfer" through `prints`.
void PrintSysEventEntries(db::Database& database, const std::string& processId, const std::string& title,
                          const TSysEventTypes& types, const std::string& templatePath, IFormPrints& prints);
