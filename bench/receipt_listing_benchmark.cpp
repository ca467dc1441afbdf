// The receipt listing with its period totals and the deposit slip over
// 100,000 receipts of one period (written by one EXECUTE BLOCK in the shape
// posting writes: five lines each, every third receipt by check), each timed
// against a plain SELECT of the same rows; then the listing laid out and
// printed to PDF. Prints the times, their ratios (at most 2 expected for the
// listing, 2.5 for the slip, whose condition runs inside the procedure) and
// pages per second.

#include <QGuiApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

constexpr int ReceiptCount = 100000;

// Receipts of W24 paid in full, five levy lines each; every third by check.
void AddReceipts(db::Database& database) {
  database.DefaultTransaction().Start();
  db::Statement(database).ExecuteText(
      "execute block as declare i integer = 1; declare bycheck smallint; begin\n"
      "  while (i <= " + std::to_string(ReceiptCount) + ") do begin\n"
      "    bycheck = iif(mod(i, 3) = 0, 1, 0);\n"
      "    insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, TAXBILLID, PARCELNBR, TAXPERIOD,\n"
      "      TAXUNIT, ACCOUNTINGDATE, PAYOFFDATE, TRANSACTIONDATE, RECEIPTNAME1, OWNERSORTNAME, TBILLSORTNAME,\n"
      "      TAXPAID, ADMINFEEPAID, AMOUNTRECEIVED, TOTALCASH, TOTALCHECKS, CHANGERETURNED, OVERPAYMENT,\n"
      "      TAXYETDUE, ADJUSTMENT, HASBEENVOIDEDYN, PAYMENTMETHODID, COMMENTS, LASTEDITDATE, LASTEDITUSER)\n"
      "      values (:i, 'E' || lpad(:i, 7, '0'), 'R', :i, '47-' || lpad(:i, 7, '0'), 'W24', '010',\n"
      "      dateadd(mod(:i, 20) day to date '2025-02-10'), date '2025-02-10', current_timestamp,\n"
      "      'PAYER ' || :i, 'OWNER ' || :i, 'OWNER ' || :i, 1398.42, 13.53, 1411.95,\n"
      "      iif(:bycheck = 1, 0, 1411.95), iif(:bycheck = 1, 1411.95, 0), 0, 0, 0, 0, 'N',\n"
      "      iif(:bycheck = 1, 2, 1), '', current_timestamp, 'BENCH');\n"
      "    if (bycheck = 1) then insert into TAXRECEIPTCHECKS (RECORDID, TAXRECEIPTID, CHECKNBR, CHECKAMOUNT)\n"
      "      values (:i, :i, cast(:i as varchar(10)), 1411.95);\n" + ReceiptLineInserts() +
      "    i = i + 1;\n"
      "  end\n"
      "end");
  for (const char* method : {"1, 'CASH', 'Cash', 'Y'", "2, 'CHK', 'Check', 'N'"})
    db::Statement(database).ExecuteText(std::string("insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, "
                                                    "PAYMENTMETHODDESC, CASHDRAWERYN, INHERENTYN, PAYMENTCATEGORYID) "
                                                    "values (") + method + ", 'N', 1)");
  database.DefaultTransaction().Commit();
}

// The listing's sums per period, as the listing's run adds them.
report::Table PeriodTotals(const report::Table& rows) {
  const char* const columns[] = {"TOTALCASH", "TOTALCHECKS", "TOTALCC", "CHANGERETURNED", "OVERPAYMENT",
                                 "NETTOTALWITHREFUND"};
  std::map<std::string, std::pair<int64_t, std::vector<Currency>>> sums;
  for (size_t row = 0; row < rows.size(); ++row) {
    auto& sum = sums[rows.value(row, "TAXPERIOD").AsText()];
    sum.second.resize(6);
    ++sum.first;
    for (int c = 0; c < 6; ++c) {
      const report::Value value = rows.value(row, columns[c]);
      if (value.Type() == report::ValueType::Money) sum.second[c] = sum.second[c] + value.AsMoney();
    }
  }
  report::Table totals;
  std::vector<report::ColumnDef> defs = {{"TaxPeriod", report::ColumnType::String, 3},
                                         {"RecCount", report::ColumnType::Integer, 0}};
  for (const char* column : columns) defs.push_back({column, report::ColumnType::Currency, 0});
  totals.defineColumns(defs);
  for (const auto& [period, sum] : sums) {
    report::RowRef row = totals.append();
    row.set("TaxPeriod", report::Value::Text(period)).set("RecCount", report::Value::Integer(sum.first));
    for (int c = 0; c < 6; ++c) row.set(columns[c], report::Value::Money(sum.second[c]));
    row.post();
  }
  return totals;
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("receipt_listing_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  db::Database database;
  db::testing::CreateTestDatabase(database, folder.File("listing.fdb"));
  RunTaxSchemaScripts(database);
  AddWorkedExample(database, 1);
  AddReceipts(database);

  // The pages just written read once untimed, so that neither side pays for the first read.
  report::Table warm;
  Fetch(database, "select count(*), sum(AMOUNTRECEIVED) from QV_JXTAXRECEIPTS", warm);
  std::string arguments = "'W24'";
  for (int i = 0; i < 30; ++i) arguments += ", null";
  report::Table listing;
  report::Table plainListing;
  Clock::time_point start = Clock::now();
  Fetch(database, "select * from JX_RPT_RCPT_EXEC(" + arguments + ", 'Y')", listing);
  report::Table totals = PeriodTotals(listing);
  const double listingSeconds = Seconds(start);
  start = Clock::now();
  Fetch(database,
        "select R.TAXRECEIPTID, R.TAXBILLID, R.UIRECEIPTNBR, R.RECEIPTTYPE, R.TAXPERIOD, R.TAXUNIT, R.PARCELNBR, "
        "R.ACCOUNTINGDATE, R.PAYOFFDATE, R.RECEIPTNAME1, R.OWNERSORTNAME, R.TBILLSORTNAME, R.PAYERSTATUS, "
        "R.HASBEENVOIDEDYN, R.LASTEDITUSER, M.PAYMENTMETHODCODE, R.AMOUNTRECEIVED, R.TAXYETDUE, "
        "iif(M.PAYMENTCATEGORYID = 2, 0, R.TOTALCASH) TOTALCASH, iif(M.PAYMENTCATEGORYID = 2, 0, R.TOTALCHECKS) "
        "TOTALCHECKS, iif(M.PAYMENTCATEGORYID = 2, R.AMOUNTRECEIVED, 0) TOTALCC, R.CHANGERETURNED, R.OVERPAYMENT, "
        "R.AMOUNTRECEIVED - R.CHANGERETURNED NETTOTALWITHREFUND from QV_JXTAXRECEIPTS R "
        "left join PAYMENTMETHODS M on M.PAYMENTMETHODID = R.PAYMENTMETHODID where R.TAXPERIOD = 'W24' "
        "order by R.UIRECEIPTNBR",
        plainListing);
  PeriodTotals(plainListing);
  Report(verdict, "receipt listing of W24 with period totals", listingSeconds, Seconds(start), listing.size(), 2.0);

  const std::string where =
      " (((accountingdate >= '2025-02-10') and (accountingdate < '2025-03-02')))  and  HasBeenVoidedYn <> 'Y'";
  report::Table slip;
  report::Table plainSlip;
  std::string quoted;
  for (char c : where) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  const double slipSeconds = Fetch(database, "select * from qv_rpt_depositslip_exec('n', '" + quoted + "')", slip);
  const double plainSlipSeconds =
      Fetch(database,
            "select R.TAXRECEIPTID, R.UIRECEIPTNBR, R.TAXPERIOD, R.PARCELNBR, R.ACCOUNTINGDATE, R.PAYOFFDATE, "
            "R.RECEIPTNAME1, M.PAYMENTMETHODCODE, iif(R.TOTALCHECKS <> 0, 1, 0) CASHORDER, R.TOTALCASH, R.TOTALCHECKS, "
            "0 TOTALCC, (select count(*) from TAXRECEIPTCHECKS C where C.TAXRECEIPTID = R.TAXRECEIPTID) CHECKCOUNT, "
            "(select list(C.CHECKNBR, ', ') from TAXRECEIPTCHECKS C where C.TAXRECEIPTID = R.TAXRECEIPTID) "
            "CHECKNUMBERS, R.AMOUNTRECEIVED from QV_JXTAXRECEIPTS R "
            "left join PAYMENTMETHODS M on M.PAYMENTMETHODID = R.PAYMENTMETHODID "
            "where R.ACCOUNTINGDATE >= '2025-02-10' and R.ACCOUNTINGDATE < '2025-03-02' and R.HASBEENVOIDEDYN <> 'Y'",
            plainSlip);
  Report(verdict, "deposit slip of 02/10/2025 to 03/01/2025", slipSeconds, plainSlipSeconds, slip.size(), 2.5);

  // The listing laid out and printed to PDF.
  report::Table sysOptions = CountyOptions();
  report::PipelineSet pipelines;
  pipelines.add("ppDBParcels", "Parcels", &listing);
  pipelines.add("ppDBSysOptions", "SysOptions", &sysOptions);
  pipelines.add("ppDBTaxPeriodTotals", "TaxPeriodTotals", &totals);
  PrintToPdf("receipt listing", "standard/receipts/RcptList.rtm", pipelines, folder.File("listing.pdf"));
  database.Disconnect();
  return verdict.ExitCode();
}
