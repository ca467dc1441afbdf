// A report of 10,000 receipts whose detail band looks up each receipt's
// check (GetReceiptCheckNbr) and hides the line when its money is all zero
// (CheckforZeroValues), against the same report without the calls, in the
// same program. Each run is a report run as the program makes one: its rows
// fetched from the database into the report's table, then laid out. Prints
// both rates (rows per second) and their ratio, read against 1/3.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/table.h"
#include "platform/reportdb/db_row_source.h"
#include "reportframework/rules/qor_routines.h"
#include "reportframework/rules/vns_routine_functions.h"
#include "reportframework/rules/vns_routines.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

constexpr int RowCount = 10000;
constexpr int Rounds = 5;

const char* const Calls = R"(
  object Lookups: Script
    Target = Detail.BeforePrint
    Text = <<END_CODE
      var c := GetReceiptCheckNbr(Receipts.TAXRECEIPTID);
      Check.Caption := c.CheckNbr;
      CheckforZeroValues(Band)
    END_CODE
  end)";

std::string Template(bool withCalls) {
  return std::string(R"(object Receipts: Report
  DataPipeline = ppDBReceipts
  object Detail: DetailBand
    Height = 0.2
    object Receipt: Field
      Bounds = [0, 0, 1, 0.2]
      DataField = 'TAXRECEIPTID'
    end
    object Amount: Field
      Bounds = [1, 0, 1.5, 0.2]
      DataField = 'AMOUNT'
      DisplayFormat = '$#,0.00'
    end
    object Check: Label
      Bounds = [3, 0, 1, 0.2]
    end
  end)") +
         (withCalls ? Calls : "") + "\nend\n";
}

// Rows per second of one run: the receipts fetched, then the report laid out.
double Rate(const report::ReportModel& model, const report::FunctionRegistry& functions) {
  const report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  const auto start = std::chrono::steady_clock::now();
  db::Transaction transaction(Storage()->Database());
  transaction.SetParams({"read_committed", "rec_version", "nowait", "read"});
  transaction.Start();
  db::Statement query(Storage()->Database(),
                      "select TAXRECEIPTID, cast(mod(TAXRECEIPTID, 7) / 10000.0 as numeric(18, 4)) AMOUNT "
                      "from TAXRECEIPTCHECKS order by TAXRECEIPTID",
                      &transaction);
  report::DbRowSource source(query);
  report::Table receipts;
  receipts.fill(source, 1000);
  query.Close();
  transaction.Rollback();
  report::PipelineSet pipelines;
  pipelines.add("ppDBReceipts", "Receipts", &receipts);
  report::ReportRun(model, pipelines, functions, devices, {}).pages([](report::Page&&) {});
  return RowCount / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Look-ups per second of GetReceiptCheckNbr's statement alone, prepared once.
double BareLookupRate() {
  db::Transaction transaction(Storage()->Database());
  transaction.SetParams({"read_committed", "rec_version", "nowait", "read"});
  transaction.Start();
  db::Statement query(Storage()->Database(), vns_routines::ReceiptCheckSql, &transaction);
  query.Prepare();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= RowCount; ++i) {
    query.ParamByName("ID").SetInt32(i);
    query.Execute();
    query.Close();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  transaction.Rollback();
  return RowCount / seconds;
}

}  // namespace

int main() {
  bench::Verdict verdict("report_functions_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("functions.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    database.DefaultTransaction().Start();
    database.ExecuteImmediate("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= " + std::to_string(RowCount) +
                              ") DO BEGIN INSERT INTO TAXRECEIPTCHECKS (RECORDID, TAXRECEIPTID, CHECKNBR, CHECKAMOUNT) "
                              "VALUES (:I, :I, 'C' || :I, 10); I = I + 1; END END");
    database.DefaultTransaction().Commit();
  }
  StartStorageUnit();
  db::testing::UseTestDatabase(Storage()->Database(), path);
  Storage()->Open();
  RegisterTaxRulesRowClasses(*Storage());

  report::FunctionRegistry functions;
  report::AddBuiltinFunctions(functions);
  AddQorRoutines(functions);
  AddVnsRoutines(functions);

  // The best of several rounds, the two reports in turn, so that a busy
  // machine slows both alike.
  auto plain = report::ReportModel::loadText(Template(false), "receipts.rtm");
  auto calling = report::ReportModel::loadText(Template(true), "receipts.rtm");
  double baseline = 0;
  double withCalls = 0;
  for (int round = 0; round < Rounds; ++round) {
    baseline = std::max(baseline, Rate(*plain, functions));
    withCalls = std::max(withCalls, Rate(*calling, functions));
  }
  const double bare = BareLookupRate();
  Storage()->Close();
  EndStorageUnit();

  std::printf("%d rows without the calls: %.0f rows/s\n", RowCount, baseline);
  std::printf("%d rows with GetReceiptCheckNbr and CheckforZeroValues: %.0f rows/s\n", RowCount, withCalls);
  std::printf("%d bare executions of the check look-up: %.0f per second\n", RowCount, bare);
  verdict.AtLeast("rows per second with the calls / without", withCalls / baseline, 0.33);
  return verdict.ExitCode();
}
