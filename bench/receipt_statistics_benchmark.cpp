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

#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/db/testing/temp_folder.h"
#include "platform/db/testing/test_database.h"
#include "platform/report/db/db_row_source.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/table.h"
#include "platform/report/ui/printer_device.h"
#include "queries/procedures/worked_example.h"
#include "reportframework/core/report_engine.h"
#include "support/tax_schema.h"

namespace {

constexpr int ReceiptCount = 30000;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Receipts of W24 paid in full in cash, five levy lines each (the fee first).
void AddReceipts(db::Database& database) {
  database.DefaultTransaction().Start();
  const char* const lines[][4] = {{"100", "FEE", "Admin fee", "13.53"},
                                  {"101", "CNTY", "County", "375.50"},
                                  {"104", "DRAIN", "Drain", "45.00"},
                                  {"102", "SCHOP", "School operating", "898.76"},
                                  {"103", "TWP", "Township", "79.16"}};
  std::string details;
  for (int i = 0; i < 5; ++i)
    details += std::string("    insert into QV_TAXRECEIPTDETAILS (RECORDID, TAXRECEIPTID, TAXID, UITAXCODE, DESCRIPTION, ") +
               "PAYMENT, PENALTY, INTEREST, LASTEDITDATE, LASTEDITUSER) values (:i * 5 + " + std::to_string(i) +
               ", :i, " + lines[i][0] + ", '" + lines[i][1] + "', '" + lines[i][2] + "', " + lines[i][3] +
               ", 0, 0, current_timestamp, 'BENCH');\n";
  db::Statement(database).ExecuteText(
      "execute block as declare i integer = 1; begin\n"
      "  while (i <= " + std::to_string(ReceiptCount) + ") do begin\n"
      "    insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, PARCELNBR, TAXPERIOD, TAXUNIT,\n"
      "      ACCOUNTINGDATE, PAYOFFDATE, TRANSACTIONDATE, TAXPAID, ADMINFEEPAID, AMOUNTRECEIVED, TOTALCASH,\n"
      "      TAXYETDUE, ADJUSTMENT, HASBEENVOIDEDYN, COMMENTS, LASTEDITDATE, LASTEDITUSER)\n"
      "      values (:i, 'E' || lpad(:i, 7, '0'), 'R', '47-' || lpad(:i, 7, '0'), 'W24', '010',\n"
      "      date '2025-02-10', date '2025-02-10', current_timestamp, 1398.42, 13.53, 1411.95, 1411.95,\n"
      "      0, 0, 'N', '', current_timestamp, 'BENCH');\n" + details +
      "    i = i + 1;\n"
      "  end\n"
      "end");
  database.DefaultTransaction().Commit();
}

// Runs the statement and reads every row into a table; the seconds it took.
double Fetch(db::Database& database, const std::string& sql, report::Table& rows) {
  const Clock::time_point start = Clock::now();
  database.DefaultTransaction().Start();
  db::Statement query(database, sql);
  query.Execute();
  report::DbRowSource source(query);
  rows.fill(source, 500);
  database.DefaultTransaction().Commit();
  return Seconds(start);
}

std::string ReceiptArguments() {
  std::string nulls;
  for (int i = 0; i < 29; ++i) nulls += "null, ";
  return "'W24', " + nulls;
}

void Report(const char* what, double procedure, double plain, size_t rows) {
  std::printf("%s: procedure %.3f s, plain SELECT %.3f s (%zu rows), ratio %.2f (at most 2 expected)\n", what,
              procedure, plain, rows, procedure / plain);
}

}  // namespace

int main(int argc, char* argv[]) {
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
  Report("receipt statistics of W24", statisticsSeconds, sumsSeconds, statistics.size());
  std::fflush(stdout);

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
  Report("receipts by authority of W24", byAuthoritySeconds, plainSeconds, byAuthority.size());

  // The receipts by authority laid out and printed to PDF.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(folder.File("by_authority.pdf")));
  ReportDevices().add({"Printer", "", "", [&printer] { return std::make_unique<report::PrinterDevice>(&printer); }});
  report::Table sysOptions;
  sysOptions.defineColumns({{"SYS.DEFAULT_COUNTY_NAME", report::ColumnType::String, 50}});
  sysOptions.append().set("SYS.DEFAULT_COUNTY_NAME", report::Value::Text("Sample County")).post();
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
  auto model =
      report::ReportModel::loadFile(std::string(TAX_SOURCE_DIR) + "/resources/reports/standard/receipts/RcptByAuth.rtm");
  report::PipelineSet pipelines;
  pipelines.add("ppDBParcels", "Parcels", &byAuthority);
  pipelines.add("ppDBSysOptions", "SysOptions", &sysOptions);
  pipelines.add("ppRanges", "Ranges", &ranges);
  pipelines.add("ppDBAuthHeadings", "AuthHeadings", &headings);
  report::ReportRunOptions options;
  options.device = report::PrinterDeviceName;
  const size_t pages = report::ReportRun(*model, pipelines, ReportFunctions(), ReportDevices(), options).pages().size();
  const Clock::time_point start = Clock::now();
  report::ReportRun(*model, pipelines, ReportFunctions(), ReportDevices(), options).print();
  const double printSeconds = Seconds(start);
  std::printf("receipts by authority to PDF: %zu pages in %.2f s, %.1f pages/s\n", pages, printSeconds,
              pages / printSeconds);
  database.Disconnect();
  return 0;
}
