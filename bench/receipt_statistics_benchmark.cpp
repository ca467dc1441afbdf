// The receipt statistics and the receipts by authority of one period over
// 30,000 receipts of five lines (written by one EXECUTE BLOCK in the shape
// posting writes), each timed against a plain SELECT of the same sums or
// rows; then the receipts by authority laid out and printed to PDF.
// Prints both times, their ratio (at most 2 expected) and pages per second.

#include <QGuiApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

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
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "ui/report/printer_device.h"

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

std::string ReceiptArguments() {
  std::string nulls;
  for (int i = 0; i < 29; ++i) nulls += "null, ";
  return "'W24', " + nulls;
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("receipt_statistics_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  db::Database database;
  db::testing::CreateTestDatabase(database, folder.File("statistics.fdb"));
  RunTaxSchemaScripts(database);
  AddWorkedExample(database, 1);
  AddReceipts(database);

  report::Table statistics;
  report::Table sums;
  const double statisticsSeconds =
      Fetch(database, "select * from JX_RPT_RCPT_STATS_EXEC(" + ReceiptArguments() + "'N', 'Y', null)", statistics);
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
  Report(verdict, "receipt statistics of W24", statisticsSeconds, sumsSeconds, statistics.size(), 2.0);

  report::Table byAuthority;
  report::Table plainRows;
  const double byAuthoritySeconds = Fetch(
      database, "select * from QV_RPT_RCPT_BYAUTHOR_EXEC(" + ReceiptArguments() + "'N', 'N', null, 'QV', 12)",
      byAuthority);
  const double plainSeconds =
      Fetch(database,
            "select R.TAXRECEIPTID, R.UIRECEIPTNBR, R.PARCELNBR, R.ACCOUNTINGDATE, R.AMOUNTRECEIVED, "
            "sum(iif(X.AUTHORITYCODE = 'CNTY', D.PAYMENT, 0)) CNTY, sum(iif(X.AUTHORITYCODE = 'DRAIN', D.PAYMENT, 0)) "
            "DRAIN, sum(iif(X.AUTHORITYCODE = 'SCHOOL', D.PAYMENT, 0)) SCHOOL, "
            "sum(iif(X.AUTHORITYCODE = 'TWP', D.PAYMENT, 0)) TWP, sum(D.PENALTY) PENALTY, sum(D.INTEREST) INTEREST "
            "from QV_JXTAXRECEIPTS R "
            "join QV_TAXRECEIPTDETAILS D on D.TAXRECEIPTID = R.TAXRECEIPTID left join TAXES X on X.TAXID = D.TAXID "
            "where R.TAXPERIOD = 'W24' group by 1, 2, 3, 4, 5 order by 2",
            plainRows);
  Report(verdict, "receipts by authority of W24", byAuthoritySeconds, plainSeconds, byAuthority.size(), 2.0);

  // The receipts by authority laid out and printed to PDF.
  report::Table sysOptions = CountyOptions();
  report::Table ranges;
  ranges.defineColumns({{"TaxPeriod", report::ColumnType::String, 20}});
  ranges.append().set("TaxPeriod", report::Value::Text("W24")).post();
  report::Table headings;
  std::vector<report::ColumnDef> headingColumns;
  for (int i = 1; i <= 12; ++i) headingColumns.push_back({"Heading" + std::to_string(i), report::ColumnType::String, 30});
  headings.defineColumns(headingColumns);
  report::RowRef row = headings.append();
  const char* const authorities[] = {"County", "Drain", "School", "Township"};
  for (int i = 0; i < 4; ++i) row.set("Heading" + std::to_string(i + 1), report::Value::Text(authorities[i]));
  row.post();
  report::PipelineSet pipelines;
  pipelines.add("ppDBParcels", "Parcels", &byAuthority);
  pipelines.add("ppDBSysOptions", "SysOptions", &sysOptions);
  pipelines.add("ppRanges", "Ranges", &ranges);
  pipelines.add("ppDBAuthHeadings", "AuthHeadings", &headings);
  PrintToPdf("receipts by authority", "standard/receipts/RcptByAuth.rtm", pipelines, folder.File("by_authority.pdf"));
  database.Disconnect();
  return verdict.ExitCode();
}
