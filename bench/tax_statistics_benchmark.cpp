// The tax statistics of one period over 100,000 bills of five levy lines
// (procedure, fetch and the section tables, as the report runs them) timed
// against a plain grouped SELECT of the same sums; then the tax summary of
// the 100,000 bills laid out and printed to PDF from the report's own
// pipelines. Prints both times, their ratio (at most 2 expected) and pages
// per second.

#include <QGuiApplication>
#include <cstdio>
#include <string>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"
#include "receipt_report_bench.h"
#include "reports/rules/taxperiod/qv_rpt_tax_stats_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

using namespace receipt_bench;

constexpr int BillCount = 100000;

std::string Template(const char* file) {
  return std::string(TAX_SOURCE_DIR) + "/resources/reports/standard/taxbills/tbtotals/" + file;
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("tax_statistics_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  const std::string path = folder.File("statistics.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    BuildTaxBills(database, BillCount);
    database.Disconnect();
  }
  StartStorageUnit();
  db::testing::UseTestDatabase(Storage()->Database(), path);
  Storage()->Open();
  RegisterTaxRulesRowClasses(*Storage());
  db::Database& database = Storage()->Database();

  // The statistics as the report runs them: the procedure, the fetch and the split.
  double statisticsSeconds = 0;
  size_t detailLines = 0;
  {
    TVNSQVRptTaxStatsExec statistics(Template("TBillSts.rtm"));
    statistics.SetReportMode("VIEW");
    statistics.TaxPeriodValue = "W24";
    const Clock::time_point start = Clock::now();
    statistics.ExecuteAsSubReport();
    statisticsSeconds = Seconds(start);
    detailLines = statistics.ReportDM->tblParcels().size();
  }
  report::Table sums;
  const double sumsSeconds =
      Fetch(database,
            "select B.TAXPERIOD, B.TAXUNIT, T.AUTHORITYCODE, T.UITAXCODE, T.DESCRIPTION, count(distinct B.TAXBILLID) "
            "ACOUNT, sum(D.LEVY_ORIGINAL) LO, sum(D.LEVY_SETTLEMENT) LS, sum(D.LEVY_CURRENT) LC, sum(D.PAID_CURRENT) PC, "
            "sum(D.PAID_SETTLEMENT) PS, sum(D.INTEREST_CURRENT) IC, sum(D.INTEREST_SETTLEMENT) INS, "
            "sum(D.PENALTY_CURRENT) PEC, sum(D.PENALTY_SETTLEMENT) PES, sum(D.LEVY_CURRENT - D.PAID_CURRENT) DC "
            "from TAXBILLS B join TAXBILLDETAILS D on D.TAXBILLID = B.TAXBILLID left join TAXES T on T.TAXID = D.TAXID "
            "where B.TAXPERIOD = 'W24' group by 1, 2, 3, 4, 5",
            sums);
  Report(verdict, "tax statistics of W24", statisticsSeconds, sumsSeconds, detailLines, 2.0);

  // The tax summary of every bill, in parcel order, to PDF.
  TVNSQVRptTaxSumExec summary(Template("TaxSum.rtm"));
  summary.SetReportMode("VIEW");
  summary.TaxPeriodValue = "W24";
  summary.OrderBy1 = "ParcelNbr";
  summary.ExecuteAsSubReport();
  // The run for the tables hides the report's rows from the engine; the
  // print shows them, as a view of the report does.
  summary.ReportDM->Pipeline("Parcels").visible = true;
  std::printf("tax summary: %zu bills\n", summary.ReportDM->tblParcels().size());
  PrintToPdf("tax summary", "standard/taxbills/tbtotals/TaxSum.rtm", summary.ReportDM->Pipelines(),
             folder.File("tax_summary.pdf"));
  Storage()->Close();
  EndStorageUnit();
  return detailLines == 5 && summary.ReportDM->tblParcels().size() == static_cast<size_t>(BillCount) ? verdict.ExitCode() : 1;
}
