/*
 * Counts and fetches the rows of a report while a progress window follows along. The window opens
 * with Cancel off for the time of the count; the count then sets the packet size, and
 * FetchReportPackets turns Cancel on before the loop in FetchReportRows starts.
 */
#include "reportframework/rules/report_fetch.h"

#include <new>
#include <stdexcept>

#include "ground/db/statement.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "platform/reportdb/db_row_source.h"
#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/report_run_ui.h"
#include "reportframework/rules/report_sql.h"
#include "reportframework/rules/report_statement.h"

report::FillResult FetchReportRows(report::RowSource& source, report::Table& rows, int packetSize,
                                   TReportProgress& progress) {
  try {
    // Called with the total fetched so far, not the size of the last packet; answering false is
    // what ends the fill as cancelled.
    return rows.fill(source, static_cast<size_t>(packetSize), [&progress](size_t rowsSoFar) {
      progress.StepTo(static_cast<int>(rowsSoFar));
      return progress.CancelState() != TReportProgress::Cancelled;
    });
  } catch (const std::bad_alloc&) {
    throw std::runtime_error("Out of memory");
  } catch (const std::exception& error) {
    // The text is compared in lower case, so "Out of Memory" is caught too; any other error goes
    // on with its own type.
    if (LowerCase(error.what()).find("out of memory") == std::string::npos) throw;
    throw std::runtime_error(error.what());
  }
}

bool FetchReportPackets(db::Statement& statement, report::Table& rows, int recordCount, TReportProgress& progress) {
  report::DbRowSource source(statement);
  progress.SetDisableCancel(false);
  const int packetSize = ReportPacketSize(recordCount);
  progress.SetStepPos(packetSize);
  progress.IncrementBar();
  return FetchReportRows(source, rows, packetSize, progress) == report::FillResult::Completed;
}

int ReadReportRecordCount(TReportStatement& query, db::Database& database, db::Transaction& transaction) {
  TraceQuerySQL("RecCountSQL = ", query);
  std::unique_ptr<db::Statement> statement = query.Open(database, transaction);
  statement->Execute();
  // A result without rows has no field to read, so Eof is asked first.
  const int count = statement->Eof() ? 0 : statement->Fields(0).AsInteger();
  statement->Close();
  query.Clear();
  return count;
}

std::unique_ptr<TReportProgress> OpenReportProgress(const std::string& caption, const std::string& heading) {
  std::unique_ptr<TReportProgress> progress = ReportRunUi().CreateProgress();
  if (!Trim(caption).empty()) progress->SetCaption(caption);
  if (!Trim(heading).empty()) progress->SetLabelCaption(heading);
  // The negative numbers are states of the window, not counts: -1 before it is shown, -2 once it
  // is up.
  progress->SetNbrofRecords(-1);
  progress->ShowProgress();
  progress->SetNbrofRecords(-2);
  progress->SetDisableCancel(true);
  return progress;
}

// Being a destructor, this also runs when the fetch leaves by an exception.
TFetchEndScope::~TFetchEndScope() {
  ReportRunUi().ProcessMessages();
  ReportRunUi().RepaintActiveForm();
}
