/*
 * Prints a listing of system event entries by reading them into a table and previewing a template
 * over it. PrintSysEventEntries fills the entries through ReadSysEventEntries, whose query comes
 * from SysEventListingSql, adds a one-row title table and hands both to the prints object under
 * their pipeline names.
 */
#include "reportframework/core/sys_event_entries_print.h"

#include <stdexcept>

#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/report/db/db_row_source.h"
#include "platform/report/table.h"
#include "reportframework/form_prints.h"

std::string SysEventListingSql(const TSysEventTypes& types, bool oneProcess) {
  std::string list;
  // Errors and Warnings checked give 'E','W'. The codes are fixed literals, so they can be joined
  // into the statement, while the process id is bound as a parameter.
  for (const auto& [checked, type] : {std::pair{types.Errors, "'E'"},
                                      {types.Warnings, "'W'"},
                                      {types.Information, "'I'"},
                                      {types.CritWarnings, "'C'"}})
    if (checked) list += (list.empty() ? "" : ",") + std::string(type);
  // An empty list would leave "in ()", which is not valid SQL.
  if (list.empty()) throw std::invalid_argument("At least one type of event entry must be printed.");
  return "Select * from SY_EVT_ENTRIES  WHERE (Entry_Type in (" + list + ")) " +
         (oneProcess ? " and (Entry_Process = :PROCESS) " : "") + " Order By Entry_ID";
}

void ReadSysEventEntries(db::Database& database, const std::string& processId, const TSysEventTypes& types,
                         report::Table& entries) {
  // An empty process id lists the entries of all processes. The same flag decides on the :PROCESS
  // marker and on its binding, which have to agree.
  const bool oneProcess = !processId.empty();
  db::Transaction transaction(database);
  db::Statement query(database, SysEventListingSql(types, oneProcess), &transaction);
  if (oneProcess) query.ParamByName("PROCESS").SetString(processId);
  report::DbRowSource source(query);
  entries.fill(source, 200);
  // The rows are already in the table here, so ending the transaction loses nothing.
  transaction.Commit();
}

report::Table SysEventTitleTable(const std::string& title) {
  report::Table transfer;
  transfer.defineColumns({{"ReportTitle", report::ColumnType::String, 100},
                          {"Mode", report::ColumnType::String, 20},
                          {"AsciiFileLocation", report::ColumnType::String, 50}});
  // Cut to the column's 100 characters; a shorter title stays whole. Mode and AsciiFileLocation
  // are left unset.
  transfer.append().set("ReportTitle", report::Value::Text(title.substr(0, 100))).post();
  return transfer;
}

void PrintSysEventEntries(db::Database& database, const std::string& processId, const std::string& title,
                          const TSysEventTypes& types, const std::string& templatePath, IFormPrints& prints) {
  report::Table entries;
  ReadSysEventEntries(database, processId, types, entries);
  report::Table transfer = SysEventTitleTable(title);
  // Both tables are locals passed by address, so they last only until this function returns.
  prints.RunReportOverTables(templatePath, "VIEW", {{"ppSYEntry", &entries}, {"ppTransfer", &transfer}});
}
