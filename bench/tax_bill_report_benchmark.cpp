// The tax bill listing over 30,000 bills of one period: the program's run
// of the listing (its count, its fetch of the template's columns and the
// index by parcel) with each bill's levy lines and receipts (the listing's
// per-bill queries, read in one statement each) timed against a plain SELECT
// of the same bills and lines; then the listing laid out and printed to PDF
// from the report's own pipelines. Prints both times, their ratio (read
// against a goal of 3), the same in processor time, and pages per second.
#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <string>

#include "bench_tax_storage.h"
#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"
#include "receipt_report_bench.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/taxbills/qv_rpt_tax_bill_exec.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {

using namespace receipt_bench;

constexpr int BillCount = 30000;

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("tax_bill_report_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  const std::string path = folder.File("bills.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    BuildTaxBills(database, BillCount);
    database.Disconnect();
  }
  db::Database& database = bench::OpenTaxStorage(path).Database();
  report::Table warm;
  Fetch(database, "select count(*), sum(LEVY_CURRENT) from TAXBILLDETAILS", warm);

  // The listing as the program runs it: its count, its fetch and the index
  // by parcel; then each bill's lines and receipts.
  TVNSQVRptTaxBillExec listing(std::string(TAX_SOURCE_DIR) +
                               "/resources/reports/standard/taxbills/tbbills/TBillList.rtm");
  listing.SetReportMode("VIEW");
  const TStringList criteria{"CBTAXPERIOD=W24", "ORDERBY1=ParcelNbr", "UIORDERBY1=Parcel Number"};
  listing.AssignUnitProp(criteria);
  listing.AssignUnitProperties(criteria, TTaxReportFilterOptions());
  report::Table lines, receipts;
  const std::clock_t procedureStart = std::clock();
  const Clock::time_point billStart = Clock::now();
  listing.ExecuteAsSubReport();
  const double billSeconds = Seconds(billStart);
  const report::Table& bills = listing.ReportDM->tblParcels();
  const double lineSeconds = Fetch(database,
                                   "select d.* from TAXBILLS b cross join QV_RPT_TAXBILL_DETAIL_EXEC(b.TAXBILLID, 0) d "
                                   "where b.TAXPERIOD = 'W24'",
                                   lines);
  const double receiptSeconds =
      Fetch(database, "select * from View_JXTaxreceipts_Joined where TAXPERIOD = 'W24' order by AccountingDate",
            receipts);
  const std::clock_t plainStart = std::clock();
  report::Table plainBills, plainLines;
  const double plainSeconds =
      Fetch(database,
            "select p.PROPSORTADDR, b.TBILLSORTNAME, c.LABELLINE1 OWNERNAMELINE1, b.TAXBILLID, b.PARCELNBR, "
            "b.OWNERSORTNAME, b.TAXUNIT, b.PROPERTYCLASS, b.TAXABLE_CURRENT, "
            "(select sum(d.LEVY_CURRENT) from TAXBILLDETAILS d where d.TAXBILLID = b.TAXBILLID) LEVY, "
            "(select sum(d.PAID_CURRENT) from TAXBILLDETAILS d where d.TAXBILLID = b.TAXBILLID) PAID, "
            "(select sum(d.LEVY_CURRENT - d.PAID_CURRENT) from TAXBILLDETAILS d where d.TAXBILLID = b.TAXBILLID) DUE "
            "from TAXBILLS b left join PARCELS p on p.PARCELNBR = b.PARCELNBR "
            "left join QV_CONTACTS c on c.CONTACTID = b.OWNERCONTACTID where b.TAXPERIOD = 'W24' order by b.PARCELNBR",
            plainBills) +
      Fetch(database,
            "select d.TAXBILLID, t.UITAXCODE, t.DESCRIPTION, t.MILLAGERATE, d.LEVY_CURRENT, d.PAID_CURRENT "
            "from TAXBILLDETAILS d join TAXBILLS b on b.TAXBILLID = d.TAXBILLID left join TAXES t on t.TAXID = d.TAXID "
            "where b.TAXPERIOD = 'W24'",
            plainLines);
  const std::clock_t plainEnd = std::clock();
  Report(verdict, "tax bill listing", billSeconds + lineSeconds + receiptSeconds, plainSeconds, bills.size(), 3);
  const double procedureCpu = static_cast<double>(plainStart - procedureStart) / CLOCKS_PER_SEC;
  const double plainCpu = static_cast<double>(plainEnd - plainStart) / CLOCKS_PER_SEC;
  std::printf("tax bill listing processor time: procedure %.3f s, plain SELECT %.3f s, ratio %.2f\n", procedureCpu,
              plainCpu, procedureCpu / plainCpu);

  // The run for the tables hides the report's rows from the engine; the
  // print shows them, as a view of the report does.
  listing.ReportDM->Pipeline("Parcels").visible = true;
  PrintToPdf("tax bill listing", "standard/taxbills/tbbills/TBillList.rtm", listing.ReportDM->Pipelines(),
             folder.File("bills.pdf"));
  const bool whole = bills.size() == static_cast<size_t>(BillCount);
  Storage()->Close();
  EndStorageUnit();
  return whole ? verdict.ExitCode() : 1;
}
