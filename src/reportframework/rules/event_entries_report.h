#pragma once

#include <string>
#include <vector>

#include "ground/values/tdatetime.h"
#include "platform/report/table.h"
#include "reportframework/rules/report_builder_data_module.h"

namespace db {
class Database;
}

// The template that prints the event log, in the report folder.
inline constexpr const char* EventEntriesTemplateName = "SysEvent.RTM";
// Above this many entries the dialog offers to skip the preview.
inline constexpr int EventEntriesPreviewLimit = 10000;

// Which entries of SY_EVT_ENTRIES to count or list.
struct TEventEntriesFilter {
  bool Errors = true;
  bool Warnings = true;
  bool Information = true;
  bool CriticalWarnings = true;
  // 0 is no limit; the end date counts to the last second of its day.
  TDateTime BeginDate = 0;
  TDateTime EndDate = 0;
  // One program run's GUID; empty for every run.
  std::string Process;
  // Empty for every category.
  std::string Category;
};

// "Select count(entry_id) from SY_EVT_ENTRIES  WHERE ..." for the filter.
std::string EventEntriesCountSql(const TEventEntriesFilter& filter);
// "Select * from SY_EVT_ENTRIES  WHERE ... Order By Entry_ID".
std::string EventEntriesListSql(const TEventEntriesFilter& filter);

// The event-entries print: the entries ("SYEntry") and one title row per
// print ("Transfer", current row only) over the template "SysEvent.RTM".
// Reads through its own short transactions on the database given.
class TQOREventEntriesReportDataModule : public TQorReportBuilderDataModule {
 public:
  explicit TQOREventEntriesReportDataModule(db::Database& database);

  int Count(const TEventEntriesFilter& filter);
  // The distinct categories of the log, in order.
  std::vector<std::string> Categories();
  // A new title row; the template prints the last one added.
  void AddTitle(const std::string& title);
  // Empties the entries and reads those of the filter.
  void Fill(const TEventEntriesFilter& filter);

  // The template from the report folder; false when it is missing.
  static std::string TemplatePath();
  static bool TemplateExists();

  // Fills and prints: with preview, or straight to the printer.
  void Print(const TEventEntriesFilter& filter, bool toPrinter);
  // Fills and opens the template editor.
  void Design(const TEventEntriesFilter& filter);

  report::Table SYEntry;
  report::Table Transfer;

 private:
  db::Database& FDatabase;
};
