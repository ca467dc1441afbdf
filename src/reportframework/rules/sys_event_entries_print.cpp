/*
 * Prints event entries by loading them into an in-memory table and running a report template over
 * it together with a one-row title table. PrintSysEventEntries drives the other two functions and
 * refuses an empty filter before it touches the database.
 */
#include "reportframework/rules/sys_event_entries_print.h"

#include <stdexcept>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "platform/reportdb/db_row_source.h"
#include "platform/report/table.h"
#include "reportframework/rules/form_prints.h"

void ReadSysEventEntries(db::Database& database, const TEventEntriesFilter& filter, report::Table& entries) {
  db::Transaction transaction(database);
  db::Statement query(database, EventEntriesListSql(filter), &transaction);
  report::DbRowSource source(query);
  // The rows are pulled through the query here, so the commit has to wait until the table is
  // filled.
  entries.fill(source, 200);
  transaction.Commit();
}

report::Table SysEventTitleTable(const std::string& title) {
  report::Table transfer;
  transfer.defineColumns({{"ReportTitle", report::ColumnType::String, 100},
                          {"Mode", report::ColumnType::String, 20},
                          {"AsciiFileLocation", report::ColumnType::String, 50}});
  // Cut to the 100 characters the column is defined with; the other two columns are left unset.
  transfer.append().set("ReportTitle", report::Value::Text(title.substr(0, 100))).post();
  return transfer;
}

void PrintSysEventEntries(db::Database& database, const TEventEntriesFilter& filter, const std::string& title,
                          const std::string& templatePath, IFormPrints& prints) {
  if (!filter.Errors && !filter.Warnings && !filter.Information && !filter.CriticalWarnings)
    throw std::invalid_argument("At least one type of event entry must be printed.");
  report::Table entries;
  ReadSysEventEntries(database, filter, entries);
  report::Table transfer = SysEventTitleTable(title);
  // Both tables are locals passed by address, so they must outlive this call.
  prints.RunReportOverTables(templatePath, "VIEW", {{"ppSYEntry", &entries}, {"ppTransfer", &transfer}});
}
