#pragma once

#include <string>

#include "platform/report/table.h"
#include "reportframework/rules/event_entries_report.h"

class IFormPrints;
namespace db {
class Database;
}

// The entries of the filter into `entries` (pipeline "ppSYEntry"), read in
// a transaction of their own.
void ReadSysEventEntries(db::Database& database, const TEventEntriesFilter& filter, report::Table& entries);
// The print's one title row (pipeline "ppTransfer"): ReportTitle (at most 100
// characters), Mode and AsciiFileLocation.
report::Table SysEventTitleTable(const std::string& title);

// Prints the entries of the filter under the title: the template at
// `templatePath` previewed over the pipelines "ppSYEntry" and "ppTransfer"
// through `prints`. A filter without any type is refused.
void PrintSysEventEntries(db::Database& database, const TEventEntriesFilter& filter, const std::string& title,
                          const std::string& templatePath, IFormPrints& prints);
