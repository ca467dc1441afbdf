/*
 * Builds the SQL that counts or lists entries of SY_EVT_ENTRIES and feeds the listed rows to a
 * report template. Count and listing share one WHERE builder, so the same filter selects the same
 * entries for both. The constructor registers the two tables as pipelines, and Print and Design
 * refill the entries before they touch the template. Title rows are not part of that refill: a
 * caller that wants a title adds it with AddTitle before printing.
 */
#include "reportframework/rules/event_entries_report.h"

#include <cmath>
#include <filesystem>

#include "ground/values/qor_strings_sql.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "platform/reportdb/db_row_source.h"
#include "reportframework/rules/report_files.h"

namespace {

// The WHERE part shared by the count and the listing.
std::string EventEntriesWhere(const TEventEntriesFilter& filter) {
  // Collects the chosen types as quoted literals; with only Errors and CriticalWarnings set the
  // condition becomes Entry_Type in ('E','C').
  std::string types;
  const std::pair<bool, const char*> checked[] = {
      {filter.Errors, "E"}, {filter.Warnings, "W"}, {filter.Information, "I"}, {filter.CriticalWarnings, "C"}};
  for (const auto& [on, type] : checked)
    if (on) types += (types.empty() ? "" : ",") + ToSqlString(type);
  // No type chosen matches nothing.
  if (types.empty()) types = "''";
  std::string where = " WHERE (Entry_Type in (" + types + ")) ";
  std::string dates;
  // floor drops the time of day, so a begin value of 45000.75 starts at midnight of day 45000.
  if (filter.BeginDate != 0) dates = "Entry_Stamp >= " + ToSqlTimeStampString(std::floor(filter.BeginDate));
  // The end value is cut to its day and then moved to 23:59:59, so 45000.25 still takes in entries
  // from the evening of day 45000.
  if (filter.EndDate != 0)
    dates += (dates.empty() ? "" : " and ") + std::string("Entry_Stamp <= ") +
             ToSqlTimeStampString(std::floor(filter.EndDate) + EncodeTime(23, 59, 59, 0));
  if (!dates.empty()) where += " and " + dates;
  if (!filter.Process.empty()) where += " and (Entry_Process = " + ToSqlString(filter.Process) + ") ";
  if (!filter.Category.empty()) where += " and (Entry_Category = " + ToSqlString(filter.Category) + ") ";
  return where;
}

}  // namespace

std::string EventEntriesCountSql(const TEventEntriesFilter& filter) {
  return "Select count(entry_id) from SY_EVT_ENTRIES " + EventEntriesWhere(filter);
}

std::string EventEntriesListSql(const TEventEntriesFilter& filter) {
  return "Select * from SY_EVT_ENTRIES " + EventEntriesWhere(filter) + " Order By Entry_ID";
}

TQOREventEntriesReportDataModule::TQOREventEntriesReportDataModule(db::Database& database) : FDatabase(database) {
  Transfer.defineColumns({{"ReportTitle", report::ColumnType::String, 100},
                          {"Mode", report::ColumnType::Memo, 0},
                          {"AsciiFileLocation", report::ColumnType::String, 50}});
  PipelineSet.add("ppSYEntry", "SYEntry", &SYEntry);
  report::Pipeline& transfer = PipelineSet.add("ppTransfer", "Transfer", &Transfer);
  // The template sees just the row the table stands on, which is why AddTitle has to move to the
  // row it appended.
  transfer.range = report::PipelineRange::CurrentRow;
  transfer.skipWhenNoRecords = false;
  SetFileName(TemplatePath());
}

int TQOREventEntriesReportDataModule::Count(const TEventEntriesFilter& filter) {
  db::Transaction transaction(FDatabase);
  db::Statement query(FDatabase, EventEntriesCountSql(filter), &transaction);
  query.Execute();
  const int count = query.Eof() ? 0 : query.Fields(0).AsInteger();
  query.Close();
  transaction.Commit();
  return count;
}

std::vector<std::string> TQOREventEntriesReportDataModule::Categories() {
  std::vector<std::string> categories;
  db::Transaction transaction(FDatabase);
  db::Statement query(FDatabase, "Select distinct entry_category from sy_evt_entries order by entry_category",
                      &transaction);
  for (query.Execute(); !query.Eof(); query.Next()) categories.push_back(query.Fields(0).AsString());
  query.Close();
  transaction.Commit();
  return categories;
}

void TQOREventEntriesReportDataModule::AddTitle(const std::string& title) {
  // The cut matches the column's declared width of 100.
  Transfer.append().set("ReportTitle", report::Value::Text(title.substr(0, 100))).post();
  Transfer.moveTo(Transfer.size() - 1);
}

void TQOREventEntriesReportDataModule::Fill(const TEventEntriesFilter& filter) {
  db::Transaction transaction(FDatabase);
  try {
    db::Statement query(FDatabase, EventEntriesListSql(filter), &transaction);
    report::DbRowSource source(query);
    report::Table rows;
    rows.fill(source, 200);
    query.Close();
    // The rows are read into a local table and swapped in after the whole read succeeded, so a
    // failing query leaves the previous entries in place. SYEntry keeps its address, which the
    // pipeline holds.
    std::swap(SYEntry, rows);
  } catch (...) {
    // The statement has already been destroyed by unwinding when this runs. The transaction only
    // read, so committing is just the way to end it before the error goes on.
    transaction.Commit();
    throw;
  }
  transaction.Commit();
}

std::string TQOREventEntriesReportDataModule::TemplatePath() {
  return GetReportFilesPath() + EventEntriesTemplateName;
}

bool TQOREventEntriesReportDataModule::TemplateExists() {
  std::error_code ignored;
  // The error_code overload reports a path that can't be examined as false instead of throwing.
  return std::filesystem::is_regular_file(TemplatePath(), ignored);
}

void TQOREventEntriesReportDataModule::Print(const TEventEntriesFilter& filter, bool toPrinter) {
  // Reading comes first, so a database error surfaces before the template is loaded or a preview
  // opens.
  Fill(filter);
  SetEnableTextSearch(true);
  LoadFromFile();
  if (toPrinter)
    DirectPrint();
  else
    PrintReport("");
}

void TQOREventEntriesReportDataModule::Design(const TEventEntriesFilter& filter) {
  Fill(filter);
  DesignReport();
}
