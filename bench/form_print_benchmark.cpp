// Prints the receipt forms of 1,000 posted receipts (five lines each) to a
// PDF printer through PrintReceiptFormForIDs with the shipped receipt form
// over QV_RPT_TAXRECEIPTS_EXEC: key list, dispatch, count, fetch and layout.
// The baseline is the engine alone printing the same rows from a table
// filled beforehand, in the same run.
// Prints both times and their ratio; the target is at most 1.5.

#include <QGuiApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/options/mem_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/device.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/table.h"
#include "platform/reportdb/db_row_source.h"
#include "reportframework/rules/form_print_entries.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_engine.h"
#include "reports/rules/install_tax_reports.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"
#include "ui/report/printer_device.h"

namespace {

using bench::Clock;
using bench::Seconds;

// Receipt IDs run from 1 to this count. AddReceipts inserts them and main builds its key list from
// the same range, so each ID in the list has a receipt.
constexpr int ReceiptCount = 1000;
// Paired with Amounts by index: AddReceipts reads entries 0 to 4 of both arrays, so each needs at
// least five. The amounts are text because they are spliced into the SQL as decimal literals;
// together they make 1411.95 per receipt.
const char* const Codes[] = {"FEE", "CNTY", "DRAIN", "SCHOP", "TWP"};
const char* const Amounts[] = {"13.53", "375.50", "45.00", "898.76", "79.16"};

// Both file hooks do nothing, so values set with WriteString stay in memory and no options file is
// needed.
class TMemoryOptions : public TQORMemIniFile {
 public:
  void UpdateFile() override {}
  void LoadValues() override {}
};

void AddReceipts(db::Database& database) {
  database.DefaultTransaction().Start();
  std::string lines;
  // RECORDID is the receipt times five plus the line, which keeps the numbers unique: receipt 1
  // gets 5 to 9, receipt 2 gets 10 to 14. The 5 here and the 5 in the SQL must change together.
  for (int i = 0; i < 5; ++i)
    lines += "    insert into QV_TAXRECEIPTDETAILS (RECORDID, TAXRECEIPTID, UITAXCODE, PAYMENT, LASTEDITDATE, "
             "LASTEDITUSER) values (:i * 5 + " + std::to_string(i) + ", :i, '" + Codes[i] + "', " + Amounts[i] +
             ", current_timestamp, 'BENCH');\n";
  // One block lets the engine run the whole loop without a round trip per row. For receipt 1, lpad
  // gives the receipt number E0000001 and the parcel 47-0000001.
  db::Statement(database).ExecuteText(
      "execute block as declare i integer = 1; begin\n"
      "  while (i <= " + std::to_string(ReceiptCount) + ") do begin\n"
      "    insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, RECEIPTTYPE, PARCELNBR, TAXPERIOD, PAYOFFDATE,\n"
      "      LASTEDITDATE, LASTEDITUSER) values (:i, 'E' || lpad(:i, 7, '0'), 'R', '47-' || lpad(:i, 7, '0'),\n"
      "      'W24', date '2025-02-10', current_timestamp, 'BENCH');\n" + lines +
      "    i = i + 1;\n"
      "  end\n"
      "end");
  // Matching on the option name updates a row that already exists instead of adding a second one.
  // EngineSeconds gives the same county name to its own options table.
  db::Statement(database).ExecuteText(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) "
      "values ('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)");
  database.DefaultTransaction().Commit();
}

// The same rows read once into a table, and the engine printing them alone.
double EngineSeconds(TStorage& storage, const std::string& templatePath) {
  // Declared outside the block below, so the rows outlive the query and source that filled them.
  report::Table rows;
  {
    std::string nulls;
    // The procedure takes its arguments by position: 31 nulls, then 'Y', null and 'QV', 34 in all.
    for (int i = 0; i < 31; ++i) nulls += "null, ";
    db::Statement query(storage.Database(),
                        "select * from QV_RPT_TAXRECEIPTS_EXEC(" + nulls + "'Y', null, 'QV')");
    query.Execute();
    report::DbRowSource source(query);
    rows.fill(source, 200);
  }
  report::Table sysOptions;
  sysOptions.defineColumns({{"SYS.DEFAULT_COUNTY_NAME", report::ColumnType::String, 50}});
  sysOptions.append().set("SYS.DEFAULT_COUNTY_NAME", report::Value::Text("Sample County")).post();
  // The clock starts only after both tables are filled, so the baseline counts loading the
  // template, wiring the pipelines and printing, but no database work.
  const Clock::time_point start = Clock::now();
  auto model = report::ReportModel::loadFile(templatePath);
  report::PipelineSet pipelines;
  // The pipelines are handed the addresses of local tables, which must stay alive until print
  // returns.
  pipelines.add("ppDBParcels", "Parcels", &rows);
  pipelines.add("ppDBSysOptions", "SysOptions", &sysOptions);
  report::ReportRunOptions options;
  options.device = report::PrinterDeviceName;
  report::ReportRun(*model, pipelines, ReportFunctions(), ReportDevices(), options).print();
  return Seconds(start);
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("form_print_benchmark");
  // Qt chooses its platform plugin when the application object is constructed, so this must come
  // first. The offscreen plugin needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  const std::string path = folder.File("receipts.fdb");
  {
    // This connection only builds the data. It is closed before the storage opens the same file.
    db::Database setup;
    db::testing::CreateTestDatabase(setup, path);
    RunTaxSchemaScripts(setup);
    AddReceipts(setup);
    setup.Disconnect();
  }

  AppOptionsFile = std::make_unique<TMavrelIniFile>(folder.File("App.ini"), "App");
  AppOptionsFile->WriteString("Paths", "Reports", folder.Path() + "/REPORTS");
  AppOptionsFile->WriteString("ReportPreferences", "TaskListTypeKeyVals", "FormandReports");
  const std::string templatePath = folder.Path() + "/REPORTS/standard/receipts/Receipt1.rtm";
  // copy_file does not create missing folders, so the tree has to exist before the template is
  // copied into it.
  std::filesystem::create_directories(folder.Path() + "/REPORTS/standard/receipts");
  std::filesystem::copy_file(std::string(TAX_SOURCE_DIR) + "/resources/reports/standard/receipts/Receipt1.rtm",
                             templatePath);
  TMemoryOptions user;
  user.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "TRUE");

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(folder.File("receipts.pdf")));
  // Each call of the factory wraps the same QPrinter in a new device. The lambda holds a
  // reference, so the printer must outlive every device made from it.
  ReportDevices().add({"Printer", "", "", [&printer] { return std::make_unique<report::PrinterDevice>(&printer); }});

  // The storage unit must be started before Storage() is dereferenced, and the connection pointed
  // at the test file before Open.
  StartStorageUnit();
  TStorage& storage = *Storage();
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  RegisterTaxRulesRowClasses(storage);
  InstallTaxReports();

  std::string ids;
  for (int i = 1; i <= ReceiptCount; ++i) ids += std::to_string(i) + (i < ReceiptCount ? "," : "");
  // The baseline runs first and reads the same rows, so the database has already served them once
  // when the form run is timed.
  const double engine = EngineSeconds(storage, templatePath);
  TFormPrintEntries entries(
      [](const std::string& file, const std::string& mode, TStringList& criteria, bool printToPrinter, bool noDialog,
         const TStringList* keyList) {
        EditViewExistingReport(file, mode, &criteria, printToPrinter, noDialog, keyList);
      },
      user);
  // Building the key list and the entries object is left out; only the call itself is timed.
  const Clock::time_point start = Clock::now();
  entries.PrintReceiptFormForIDs(ids, 0);
  const double forms = Seconds(start);

  storage.Close();
  EndStorageUnit();
  std::printf("1,000 receipt forms to PDF through PrintReceiptFormForIDs: %.2f s\n", forms);
  std::printf("the same rows printed by the engine from a filled table:   %.2f s\n", engine);
  // Both values are seconds, so 3.0 s for the forms against 2.0 s for the engine gives 1.5, right
  // at the limit.
  verdict.AtMost("receipt forms / engine", forms / engine, 1.5);
  return verdict.ExitCode();
}
