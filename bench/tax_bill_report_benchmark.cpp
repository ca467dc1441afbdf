// The tax bill listing over 30,000 bills of one period: the bill procedure
// with each bill's levy lines and receipts (the listing's per-bill queries)
// timed against a plain SELECT of the same bills and lines; then the listing
// laid out and printed to PDF. The bills are read as the report run reads
// them: the procedure's rows as they come, put in parcel order by the
// table's index. Prints both times, their ratio (read against a goal of 3),
// the same in processor time, and pages per second.
#include <QGuiApplication>
#include <cstdio>
#include <ctime>
#include <string>

#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"
#include "receipt_report_bench.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {

using namespace receipt_bench;

constexpr int BillCount = 30000;

// The bill procedure's call for W24, every other criterion null.
std::string BillCall() {
  std::string arguments = "'W24'";
  for (int i = 1; i < 61; ++i) arguments += ", null";
  return "QV_RPT_TAXBILL_EXEC(" + arguments + ")";
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("tax_bill_report_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  db::Database database;
  db::testing::CreateTestDatabase(database, folder.File("bills.fdb"));
  RunTaxSchemaScripts(database);
  BuildTaxBills(database, BillCount);
  report::Table warm;
  Fetch(database, "select count(*), sum(LEVY_CURRENT) from TAXBILLDETAILS", warm);

  report::Table bills, lines, receipts;
  const std::clock_t procedureStart = std::clock();
  double billSeconds = Fetch(database, "select * from " + BillCall(), bills);
  const Clock::time_point indexStart = Clock::now();
  bills.setIndex({{"PARCELNBR", report::SortOrder::Asc}});
  billSeconds += Seconds(indexStart);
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
            "select b.TAXBILLID, b.PARCELNBR, b.TAXPERIOD, b.TAXUNIT, b.PROPERTYCLASS, b.TAXABLE_CURRENT, "
            "b.OWNERSORTNAME, c.LABELLINE1, c.LABELLINE2, c.LABELLINE3, c.LABELLINE4, "
            "(select sum(d.LEVY_CURRENT) from TAXBILLDETAILS d where d.TAXBILLID = b.TAXBILLID) LEVY, "
            "(select sum(d.PAID_CURRENT) from TAXBILLDETAILS d where d.TAXBILLID = b.TAXBILLID) PAID "
            "from TAXBILLS b left join QV_CONTACTS c on c.CONTACTID = b.OWNERCONTACTID "
            "where b.TAXPERIOD = 'W24' order by b.PARCELNBR",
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

  report::Table sysOptions = CountyOptions();
  report::Table ranges, filters, placeholder;
  ranges.defineColumns({{"RangePline1", report::ColumnType::String, 200},
                        {"RangePline2", report::ColumnType::String, 200},
                        {"UIOrderBy", report::ColumnType::String, 100}});
  ranges.append()
      .set("RangePline1", report::Value::Text("Tax Period:"))
      .set("RangePline2", report::Value::Text("W24"))
      .set("UIOrderBy", report::Value::Text("Parcel Number"))
      .post();
  filters.defineColumns({{"FieldNames", report::ColumnType::String, 50}, {"FieldValues", report::ColumnType::String, 200}});
  placeholder.defineColumns({{"TaxYear", report::ColumnType::Integer, 0}});
  report::PipelineSet pipelines;
  pipelines.add("ppDBParcels", "Parcels", &bills);
  pipelines.add("ppDBSysOptions", "SysOptions", &sysOptions);
  pipelines.add("ppRanges", "Ranges", &ranges);
  pipelines.add("ppFilters", "Filters", &filters);
  pipelines.add("ppDBSubTotalsForBill", "SubTotalsForBill", &placeholder).visible = false;
  PrintToPdf("tax bill listing", "standard/taxbills/tbbills/TBillList.rtm", pipelines, folder.File("bills.pdf"));
  return verdict.ExitCode();
}
