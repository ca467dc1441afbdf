// Runs 30,000 rows of 15 columns of the test report procedure through the
// tax report run (count in the procedure's count mode, 200 packets under a
// headless progress, a two-key index) and, as the baseline, fetches the same
// rows by a plain statement into a report table. Prints both rates and the
// ratio run / baseline (at least 0.8 expected).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/reportdb/db_row_source.h"
#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "support/reportframework/rules/report_test_procedure.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int RowCount = 30000;
constexpr int Rounds = 3;
// These names serve both the template's fields and the baseline's select list, so both sides
// handle the same fifteen columns. A name containing "_Current" also gets a money format in the
// template.
const char* const Columns[] = {"RowNbr",       "ParcelNbr",    "OwnerName",   "UITaxCode",  "Description",
                               "Levy_Current", "Paid_Current", "Due_Current", "PayoffDate", "PayoffText",
                               "TaxYear",      "ClassCode",    "Acres",       "TaxPeriod",  "C"};

// A template printing the fifteen columns.
std::string WriteTemplate(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "object Bench: Report\n  DataPipeline = ppDBParcels\n  object Detail: DetailBand\n    Height = 0.2\n";
  int n = 0;
  for (const char* column : Columns) {
    // Fields are named F1 to F15 and all share the same bounds, as the benchmark checks row counts
    // and speed, not the look of a page.
    out << "    object F" << ++n << ": Field\n      Bounds = [0, 0, 0.5, 0.2]\n      DataField = '" << column << "'\n";
    if (std::string(column).find("_Current") != std::string::npos) out << "      DisplayFormat = '$#,0.00'\n";
    out << "    end\n";
  }
  out << "  end\nend\n";
  return path;
}

// The run over the test procedure; its count uses the procedure's count mode.
class TBenchReport : public TVNSQVRptMainCommonExec {
 public:
  explicit TBenchReport(const std::string& fileName) : TVNSQVRptMainCommonExec(fileName) {
    SetProcedureName("TEST_RPT_EXEC");
    // The names after the colons must match those bound in SetParameters; the two middle arguments
    // stay null.
    SetParameterList(":Rows_In, null, null, :CountOnly_In");
    SetOrderBy("OwnerName desc, ParcelNbr");
    CountSelect = "RowNbr";
  }
  int GetReportRecordCount() override {
    // The flag is up only during the base class's count, so a SetParameters call made within it
    // asks for the count mode and later calls fetch the rows.
    counting_ = true;
    const int count = TVNSQVRptMainCommonExec::GetReportRecordCount();
    counting_ = false;
    // A wrong count is only reported here; the exit code depends on the rows that arrive in the
    // tables.
    if (count != RowCount) std::fprintf(stderr, "the count gave %d rows\n", count);
    return count;
  }
  void SetParameters() override {
    // The base class binds its parameters first, then the row count is added, and the count flag
    // only while counting.
    TVNSQVRptMainCommonExec::SetParameters();
    qrySQL().ParamByName("Rows_In").SetInteger(RowCount);
    if (counting_) qrySQL().ParamByName("CountOnly_In").SetString("Y");
  }

 private:
  bool counting_ = false;
};

}  // namespace

int main() {
  bench::Verdict verdict("report_run_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("bench.fdb");
  {
    // The block ends this connection's lifetime before the storage opens the same file.
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    AddReportTestProcedure(database);
  }
  const std::string templatePath = WriteTemplate(folder.File("bench.rtm"));
  // The storage must exist before its database can be pointed at the test file, and that must
  // happen before it is opened.
  StartStorageUnit();
  db::testing::UseTestDatabase(Storage()->Database(), path);
  Storage()->Open();
  RegisterTaxRulesRowClasses(*Storage());

  // Builds "RowNbr,ParcelNbr,..." with a comma before each name but the first.
  std::string columns;
  for (const char* column : Columns) columns += (columns.empty() ? "" : ",") + std::string(column);
  double baseline = 0;
  double run = 0;
  size_t baselineRows = 0;
  size_t runRows = 0;
  // Each round times the baseline and then the report, and the best rate of each is kept, so a
  // passing slowdown of the machine weighs less on the ratio.
  for (int round = 0; round < Rounds; ++round) {
    {
      auto start = Clock::now();
      db::Transaction transaction(Storage()->Database());
      transaction.SetParams({"read", "concurrency", "nowait"});
      transaction.Start();
      // Passes the row count alone, leaving the procedure's other parameters to their defaults,
      // and asks for no order, so sorting is a cost of the report run only.
      db::Statement query(Storage()->Database(),
                          "Select " + columns + " from TEST_RPT_EXEC(" + std::to_string(RowCount) + ")", &transaction);
      report::DbRowSource source(query);
      report::Table rows;
      // 30,000 / 200 gives packets of 150 rows.
      rows.fill(source, RowCount / 200);
      query.Close();
      transaction.Commit();
      // Taken after the commit, so the baseline's time covers its whole transaction.
      baseline = std::max(baseline, rows.size() / Seconds(start));
      baselineRows = rows.size();
    }
    {
      TBenchReport report(templatePath);  // the report object and its data module are made before the run
      report.SetReportMode("VIEW");
      auto start = Clock::now();
      report.ExecuteAsSubReport();
      run = std::max(run, report.DM().tblParcels().size() / Seconds(start));
      runRows = report.DM().tblParcels().size();
    }
  }
  std::printf("baseline (statement into a report table): %zu rows, %.0f rows/s\n", baselineRows, baseline);
  std::printf("report run (count, 200 packets, two-key index): %zu rows, %.0f rows/s\n", runRows, run);
  verdict.AtLeast("report run / plain fetch rows per second", run / baseline, 0.8);
  Storage()->Close();
  EndStorageUnit();
  // Both sides must have delivered exactly 30,000 rows; otherwise the program exits with 1
  // whatever the ratio was.
  return runRows == static_cast<size_t>(RowCount) && baselineRows == runRows ? verdict.ExitCode() : 1;
}
