// The receipt statistics and the receipts by authority of one period over
// 30,000 receipts of five lines (written by one EXECUTE BLOCK in the shape
// posting writes), each the program's own run of the report (count,
// procedure and the report's work on the rows) timed against a plain SELECT
// of the same sums or of the same rows and columns; then the receipts by
// authority laid out and printed to PDF from the report's own pipelines.
// Prints both times, their ratio (at most 2 expected) and pages per second.

#include <QGuiApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_tax_storage.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/table.h"
#include "platform/reportdb/db_row_source.h"
#include "receipt_report_bench.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/receipts/qv_rpt_rcpt_stats_exec.h"
#include "reports/rules/receipts/qv_rpt_receipt_exec_unit.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "ui/report/printer_device.h"
#include "worked_example_bench.h"

namespace {

using namespace receipt_bench;

constexpr int ReceiptCount = 30000;

// Receipts of W24 paid in full in cash, five levy lines each (the fee first).
void AddReceipts(db::Database& database) {
  database.DefaultTransaction().Start();
  db::Statement(database).ExecuteText(
      "execute block as declare i integer = 1; begin\n"
      "  while (i <= " + std::to_string(ReceiptCount) + ") do begin\n"
      "    insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, PARCELNBR, TAXPERIOD, TAXUNIT,\n"
      "      ACCOUNTINGDATE, PAYOFFDATE, TRANSACTIONDATE, TAXPAID, ADMINFEEPAID, AMOUNTRECEIVED, TOTALCASH,\n"
      "      TAXYETDUE, ADJUSTMENT, HASBEENVOIDEDYN, COMMENTS, LASTEDITDATE, LASTEDITUSER)\n"
      "      values (:i, 'E' || lpad(:i, 7, '0'), 'R', '47-' || lpad(:i, 7, '0'), 'W24', '010',\n"
      "      date '2025-02-10', date '2025-02-10', current_timestamp, 1398.42, 13.53, 1411.95, 1411.95,\n"
      "      0, 0, 'N', '', current_timestamp, 'BENCH');\n" + ReceiptLineInserts() +
      "    i = i + 1;\n"
      "  end\n"
      "end");
  database.DefaultTransaction().Commit();
}

std::string Template(const char* file) {
  return std::string(TAX_SOURCE_DIR) + "/resources/reports/standard/receipts/" + file;
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("receipt_statistics_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  db::Database& database = bench::OpenWorkedExampleStorage(folder.File("statistics.fdb"), AddReceipts);
  const TStringList criteria{"CBTAXPERIOD=W24"};

  // Each report as the program runs it: the count, the procedure and the
  // report's own work on the rows.
  TVNSQVRptRcptStatsExec statistics(Template("RcptStats.rtm"));
  statistics.SetReportMode("VIEW");
  statistics.AssignUnitProperties(criteria, TReceiptReportFilterOptions());
  Clock::time_point start = Clock::now();
  statistics.ExecuteAsSubReport();
  const double statisticsSeconds = Seconds(start);
  report::Table sums;
  const double sumsSeconds =
      Fetch(database,
            "select 3 SECTION, R.TAXPERIOD, D.UITAXCODE, sum(D.PAYMENT) PAYMENT, sum(D.PENALTY) PENALTY, "
            "sum(D.INTEREST) INTEREST from QV_JXTAXRECEIPTS R "
            "join QV_TAXRECEIPTDETAILS D on D.TAXRECEIPTID = R.TAXRECEIPTID where R.TAXPERIOD = 'W24' "
            "group by R.TAXPERIOD, D.UITAXCODE union all "
            "select 1, R.TAXPERIOD, D.UITAXCODE, sum(D.PAYMENT), sum(D.PENALTY), count(distinct R.TAXRECEIPTID) from "
            "QV_JXTAXRECEIPTS R join QV_TAXRECEIPTDETAILS D on D.TAXRECEIPTID = R.TAXRECEIPTID "
            "where R.TAXPERIOD = 'W24' group by R.TAXPERIOD, D.UITAXCODE",
            sums);
  Report(verdict, "receipt statistics of W24", statisticsSeconds, sumsSeconds,
         statistics.ReportDM->tblParcels().size() + statistics.GrandTotalsTable.size() +
             statistics.SummaryTotalsTable.size(),
         2.0);

  TVNSQVRptRcptByAuthorExec byAuthority(Template("RcptByAuth.rtm"));
  byAuthority.SetReportMode("VIEW");
  byAuthority.AssignUnitProperties(criteria, TReceiptReportFilterOptions());
  start = Clock::now();
  byAuthority.ExecuteAsSubReport();
  const double byAuthoritySeconds = Seconds(start);
  report::Table plainRows;
  const double plainSeconds =
      Fetch(database,
            "select R.RECEIPTNAME1, R.TBILLSORTNAME, R.OWNERSORTNAME, R.TAXPERIOD, R.UIRECEIPTNBR, R.PARCELNBR, "
            "sum(iif(X.AUTHORITYCODE = 'CNTY', D.PAYMENT, 0)) CNTY, sum(iif(X.AUTHORITYCODE = 'DRAIN', D.PAYMENT, 0)) "
            "DRAIN, sum(iif(X.AUTHORITYCODE = 'SCHOOL', D.PAYMENT, 0)) SCHOOL, "
            "sum(iif(X.AUTHORITYCODE = 'TWP', D.PAYMENT, 0)) TWP, sum(D.PENALTY) PENALTY, sum(D.INTEREST) INTEREST, "
            "R.COLLECTFEEPAID, R.AMOUNTRECEIVED from QV_JXTAXRECEIPTS R "
            "join QV_TAXRECEIPTDETAILS D on D.TAXRECEIPTID = R.TAXRECEIPTID left join TAXES X on X.TAXID = D.TAXID "
            "where R.TAXPERIOD = 'W24' group by R.TAXRECEIPTID, R.RECEIPTNAME1, R.TBILLSORTNAME, R.OWNERSORTNAME, "
            "R.TAXPERIOD, R.UIRECEIPTNBR, R.PARCELNBR, R.COLLECTFEEPAID, R.AMOUNTRECEIVED order by R.UIRECEIPTNBR",
            plainRows);
  Report(verdict, "receipts by authority of W24", byAuthoritySeconds, plainSeconds,
         byAuthority.ReportDM->tblParcels().size(), 2.0);

  // The receipts by authority laid out and printed to PDF from the report's
  // own pipelines; the run for the tables hides its rows from the engine, the
  // print shows them, as a view of the report does.
  byAuthority.ReportDM->Pipeline("Parcels").visible = true;
  PrintToPdf("receipts by authority", "standard/receipts/RcptByAuth.rtm", byAuthority.ReportDM->Pipelines(),
             folder.File("by_authority.pdf"));
  const bool whole = byAuthority.ReportDM->tblParcels().size() == static_cast<size_t>(ReceiptCount);
  Storage()->Close();
  EndStorageUnit();
  return whole ? verdict.ExitCode() : 1;
}
