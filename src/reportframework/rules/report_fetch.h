#pragma once

#include <memory>
#include <string>

#include "platform/report/row_source.h"
#include "platform/report/table.h"

class TReportProgress;
class TReportStatement;

namespace db {
class Database;
class Statement;
class Transaction;
}  // namespace db

// The fetch loop of every report run: the source's rows into the table in
// packets of packetSize, the progress put at the rows fetched after each
// packet and its Cancel read there. Cancelled keeps the rows fetched so far.
// An error that says "out of memory" is raised again as a plain error.
report::FillResult FetchReportRows(report::RowSource& source, report::Table& rows, int packetSize,
                                   TReportProgress& progress);

// The statement's rows into the table in packets of about a 200th of
// recordCount (ReportPacketSize), the progress window stepping once first and
// then after each packet, its Cancel enabled and read there. Answers whether
// every row came (false when cancelled; the rows fetched so far stay).
bool FetchReportPackets(db::Statement& statement, report::Table& rows, int recordCount, TReportProgress& progress);

// The count query set in `query`, its parameters given, traced as
// "RecCountSQL = " and run in the transaction: the first column of its first
// row, 0 when it has none. The query's text is cleared after.
int ReadReportRecordCount(TReportStatement& query, db::Database& database, db::Transaction& transaction);

// The progress window as a run opens it: the caption and heading given when
// not blank, the labels hidden while it comes up, then "Calculating number
// of records..." with Cancel disabled.
std::unique_ptr<TReportProgress> OpenReportProgress(const std::string& caption = {}, const std::string& heading = {});

// The end of a fetch however it goes: pending events processed and the
// active form repainted.
class TFetchEndScope {
 public:
  TFetchEndScope() = default;
  ~TFetchEndScope();
  TFetchEndScope(const TFetchEndScope&) = delete;
  TFetchEndScope& operator=(const TFetchEndScope&) = delete;
};
