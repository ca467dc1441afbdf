// The receipt listing with its period totals and the deposit slip over
// 100,000 receipts of one period (written by one EXECUTE BLOCK in the shape
// posting writes: five lines each, every third receipt by check), each timed
// against a plain SELECT of the same rows. Both are the program's own report
// runs (count, procedure, the slip's order and the listing's period totals);
// the listing's plain side reads the same money columns and sums the same
// period totals, the two best of three run turn about; the slip's reads its
// columns in its order. Then the listing laid out and printed to PDF from
// the report's own pipelines. Prints the times, their ratios (at most 2
// expected for the listing, 2.5 for the slip, whose condition runs inside the
// procedure) and pages per second.

#include <QGuiApplication>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/receipts/qv_rpt_deposit_slip_exec.h"
#include "reports/rules/receipts/qv_rpt_rcpt_exec.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"
#include "ui/report/printer_device.h"
#include "worked_example_bench.h"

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

// The listing's sums per period over the plain rows: the count and the
// seven money columns the listing's totals add.
std::map<std::string, std::pair<int64_t, std::vector<Currency>>> PeriodTotals(const report::Table& rows) {
  const char* const columns[] = {"TOTALCHECKS",    "TOTALCASH",   "TOTALCC",           "TOTALOTHER",
                                 "CHANGERETURNED", "OVERPAYMENT", "NETTOTALWITHREFUND"};
  std::map<std::string, std::pair<int64_t, std::vector<Currency>>> sums;
  for (size_t row = 0; row < rows.size(); ++row) {
    auto& sum = sums[rows.value(row, "TAXPERIOD").AsText()];
    sum.second.resize(7);
    ++sum.first;
    for (int c = 0; c < 7; ++c) {
      const report::Value value = rows.value(row, columns[c]);
      if (value.Type() == report::ValueType::Money) sum.second[c] = sum.second[c] + value.AsMoney();
    }
  }
  return sums;
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("receipt_listing_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  db::Database& database = bench::OpenWorkedExampleStorage(folder.File("listing.fdb"), AddReceipts);

  // The pages just written read once untimed, so that neither side pays for the first read.
  report::Table warm;
  Fetch(database, "select count(*), sum(AMOUNTRECEIVED) from QV_JXTAXRECEIPTS", warm);
  // The listing as the program runs it: the count, the procedure and the
  // period totals; then the plain side, turn about three times, each side's
  // best run compared so that one slowed by the machine's other work does not
  // decide the ratio.
  std::unique_ptr<TVNSQVRptRcptExec> listing;
  double listingSeconds = 1e9;
  double plainSeconds = 1e9;
  for (int round = 0; round < 3; ++round) {
    listing = std::make_unique<TVNSQVRptRcptExec>(std::string(TAX_SOURCE_DIR) +
                                                  "/resources/reports/standard/receipts/RcptList.rtm");
    listing->SetReportMode("VIEW");
    listing->SetPeriodTotals(true);
    listing->AssignUnitProperties(TStringList{"CBTAXPERIOD=W24"}, TReceiptReportFilterOptions());
    Clock::time_point start = Clock::now();
    listing->ExecuteAsSubReport();
    listingSeconds = std::min(listingSeconds, Seconds(start));
    report::Table plainListing;
    start = Clock::now();
    Fetch(database,
          "select R.TAXRECEIPTID, R.TAXBILLID, R.UIRECEIPTNBR, R.RECEIPTTYPE, R.TAXPERIOD, R.TAXUNIT, R.PARCELNBR, "
          "R.ACCOUNTINGDATE, R.PAYOFFDATE, R.RECEIPTNAME1, R.OWNERSORTNAME, R.TBILLSORTNAME, R.PAYERSTATUS, "
          "R.HASBEENVOIDEDYN, R.LASTEDITUSER, M.PAYMENTMETHODCODE, R.AMOUNTRECEIVED, R.TAXYETDUE, "
          "iif(M.PAYMENTCATEGORYID in (2, 3) or coalesce(I.EPAYMENTRECORDID, O.EPAYMENTRECORDID) is not null, 0, "
          "R.TOTALCASH) TOTALCASH, "
          "iif(M.PAYMENTCATEGORYID in (2, 3) or coalesce(I.EPAYMENTRECORDID, O.EPAYMENTRECORDID) is not null, 0, "
          "R.TOTALCHECKS) TOTALCHECKS, "
          "iif(M.PAYMENTCATEGORYID = 2 and coalesce(I.EPAYMENTRECORDID, O.EPAYMENTRECORDID) is null, R.AMOUNTRECEIVED, "
          "0) TOTALCC, "
          "R.CHANGERETURNED, R.OVERPAYMENT, R.AMOUNTRECEIVED - R.CHANGERETURNED NETTOTALWITHREFUND, "
          "iif(M.PAYMENTCATEGORYID = 3 or coalesce(I.EPAYMENTRECORDID, O.EPAYMENTRECORDID) is not null, "
          "R.AMOUNTRECEIVED, 0) TOTALOTHER "
          "from QV_JXTAXRECEIPTS R left join PAYMENTMETHODS M on M.PAYMENTMETHODID = R.PAYMENTMETHODID "
          "left join TAXRECEIPTINFO I on I.TAXRECEIPTID = R.TAXRECEIPTID "
          "left join TAXRECEIPTINFO O on O.TAXRECEIPTID = I.REVERSESTAXRECEIPTID where R.TAXPERIOD = 'W24' "
          "order by R.UIRECEIPTNBR",
          plainListing);
    PeriodTotals(plainListing);
    plainSeconds = std::min(plainSeconds, Seconds(start));
  }
  const report::Table& listed = listing->ReportDM->tblParcels();
  Report(verdict, "receipt listing of W24 with period totals", listingSeconds, plainSeconds, listed.size(), 2.0);

  // The deposit slip as the program runs it from the dialog's accounting dates.
  TVNSQVRptDepositSlipExec slip(std::string(TAX_SOURCE_DIR) + "/resources/reports/standard/receipts/DepositSlip.rtm");
  slip.SetReportMode("VIEW");
  TDeliquentBillsFilterOptions slipOptions;
  slip.AssignFilterFormProps(slipOptions);
  slipOptions.Criteria.BeginAccountingDate = EncodeDate(2025, 2, 10);
  slipOptions.Criteria.EndAccountingDate = EncodeDate(2025, 3, 1);
  slip.AssignProps(slipOptions);
  Clock::time_point slipStart = Clock::now();
  slip.ExecuteAsSubReport();
  const double slipSeconds = Seconds(slipStart);
  report::Table plainSlip;
  const double plainSlipSeconds =
      Fetch(database,
            "select R.UIRECEIPTNBR, R.PARCELNBR, R.RECEIPTNAME1, M.PAYMENTMETHODCODE, "
            "iif(R.TOTALCHECKS <> 0, 1, 0) CASHORDER, R.TOTALCASH, R.TOTALCHECKS, 0 TOTALCC, 0 TOTALOTHER, (select "
            "count(*) from TAXRECEIPTCHECKS C where C.TAXRECEIPTID = R.TAXRECEIPTID) CHECKCOUNT, "
            "(select list(C.CHECKNBR, ', ') from TAXRECEIPTCHECKS C where C.TAXRECEIPTID = R.TAXRECEIPTID) "
            "CHECKNUMBERS, R.AMOUNTRECEIVED from QV_JXTAXRECEIPTS R "
            "left join PAYMENTMETHODS M on M.PAYMENTMETHODID = R.PAYMENTMETHODID "
            "where R.ACCOUNTINGDATE >= '2025-02-10' and R.ACCOUNTINGDATE < '2025-03-02' and R.HASBEENVOIDEDYN <> 'Y' "
            "order by 5, R.RECEIPTNAME1",
            plainSlip);
  Report(verdict, "deposit slip of 02/10/2025 to 03/01/2025", slipSeconds, plainSlipSeconds,
         slip.ReportDM->tblParcels().size(), 2.5);

  // The listing laid out and printed to PDF from the report's own pipelines;
  // the run for the tables hides its rows from the engine, the print shows
  // them, as a view of the report does.
  listing->ReportDM->Pipeline("Parcels").visible = true;
  PrintToPdf("receipt listing", "standard/receipts/RcptList.rtm", listing->ReportDM->Pipelines(),
             folder.File("listing.pdf"));
  const bool whole = listed.size() == static_cast<size_t>(ReceiptCount) && listing->PeriodTotals.Data().size() == 1;
  Storage()->Close();
  EndStorageUnit();
  return whole ? verdict.ExitCode() : 1;
}
