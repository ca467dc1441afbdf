// Fills a report table from a procedure of 15 mixed columns and fetches the
// same rows plainly with a statement, reading every field. Prints both rates,
// their ratio (the fill should reach at least half the plain rate) and the
// memory a table of 100,000 such rows holds (under 100 MB expected).
//
// Then renders the sample receipt over 10,000 and 30,000 rows (receipts of
// 3 lines), each size in a process of its own, to PDF and into the preview's
// page store; prints pages per second and peak memory, which at 30,000 rows
// should stay within 25 % of the figure at 10,000.

#include <sys/resource.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/builtin_functions.h"
#include "platform/reportdb/db_row_source.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "platform/report/table.h"
#include "bench_support.h"
#include "bench_verdict.h"

namespace {

using bench::Clock;
using bench::Seconds;

// Row count of both timed fetches, so that their rates compare like with like; PlainFetch also
// checks its result against it.
constexpr int RateRows = 30000;
constexpr int MemoryRows = 100000;

// Yields IDs 0 to N - 1, since each row is suspended before ID grows. PAID is null on every third
// row and CLASSCODE on every odd one, so the readers meet nulls too: ID 1 gives BILLED 1235.5678,
// PAID 100.25 and DUE 1135.3178, while ID 3 has a null PAID and its DUE equals BILLED, 1237.5678.
// PlainFetch reads the columns by position, so a change in their order must be carried over there.
constexpr const char* ProcedureDdl =
    "create procedure BENCH_ROWS (N integer) returns (ID integer, PARCELNBR varchar(20), OWNERNAME varchar(40), "
    "ADDRESS1 varchar(40), CITY varchar(30), STATE char(2), ZIP varchar(10), TAXYEAR smallint, BILLED numeric(18,4), "
    "PAID numeric(18,4), DUE numeric(18,4), RATE double precision, DUEDATE date, POSTED timestamp, CLASSCODE "
    "varchar(5)) "
    "as begin ID = 0; while (ID < N) do begin "
    "PARCELNBR = '12-345-' || ID; OWNERNAME = 'OWNER NUMBER ' || mod(ID, 997); ADDRESS1 = ID || ' MAIN STREET'; "
    "CITY = 'SPRINGFIELD'; STATE = 'MI'; ZIP = '4900' || mod(ID, 10); TAXYEAR = 2000 + mod(ID, 25); "
    "BILLED = 1234.5678 + ID; PAID = iif(mod(ID, 3) = 0, null, 100.25); DUE = BILLED - coalesce(PAID, 0); "
    "RATE = 0.0125 * mod(ID, 7); DUEDATE = dateadd(mod(ID, 365) day to date '2024-01-01'); "
    "POSTED = timestamp '2024-03-01 09:30:00'; CLASSCODE = iif(mod(ID, 2) = 0, '201', null); "
    "suspend; ID = ID + 1; end end";

double PlainFetch(db::Database& database) {
  // The clock starts before the statement is built, here and in Fill, so both rates include the
  // same set-up cost.
  auto start = Clock::now();
  db::Statement q(database, "select * from BENCH_ROWS(:N)");
  q.ParamByName("N").SetInt32(RateRows);
  // Sums of what was read; the check after the loop uses them, which gives each field access a
  // result that counts.
  size_t bytes = 0;
  int64_t sum = 0;
  int rows = 0;
  for (q.Execute(); !q.Eof(); q.Next(), ++rows) {
    sum += q.Fields(0).AsInt64();
    // The text columns: PARCELNBR to ZIP at 1 to 6 and CLASSCODE at 14. The lines around this one
    // read the other eight by their own types, so all fifteen are converted once per row.
    for (int c : {1, 2, 3, 4, 5, 6, 14}) bytes += q.Fields(c).AsString().size();
    sum += q.Fields(7).AsInt64();
    for (int c : {8, 9, 10}) sum += q.Fields(c).AsCurrency().Raw();
    sum += static_cast<int64_t>(q.Fields(11).AsDouble() + q.Fields(12).AsDateTime() + q.Fields(13).AsDateTime());
  }
  double seconds = Seconds(start);
  // A wrong row count only prints a notice; the rate is still returned and judged.
  if (rows != RateRows || (bytes == 0 && sum == 0)) std::printf("unexpected plain fetch\n");
  return rows / seconds;
}

report::Table Fill(db::Database& database, int count, double* rate) {
  auto start = Clock::now();
  db::Statement q(database, "select * from BENCH_ROWS(:N)");
  q.ParamByName("N").SetInt32(count);
  report::DbRowSource source(q);
  report::Table table;
  // Splits the fill into 200 packets: 150 rows each for 30,000 and 500 for 100,000. A count under
  // 200 would give a packet of 0.
  size_t packet = static_cast<size_t>(count / 200);
  table.fill(source, packet, [](size_t) { return true; });
  // The memory run passes null here, as only the size of its table matters.
  if (rate) *rate = static_cast<double>(table.size()) / Seconds(start);
  return table;
}

// On Linux ru_maxrss is in kilobytes, hence the division by 1024. It is the highest resident size
// the process has reached and never falls, which is why each render size needs a fresh process.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Renders the sample over `rows` rows; prints "pages/s pdf, pages/s store, peak MB".
int RenderSample(int rows) {
  // Has to be set before the application object is made, because Qt picks its platform plugin
  // there; offscreen needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps references to argc and argv, so these locals must live as long as app
  // does.
  int argc = 1;
  char name[] = "report_benchmark";
  char* argv[] = {name, nullptr};
  QGuiApplication app(argc, argv);
  report::Table parcels;
  parcels.defineColumns({{"TaxReceiptID", report::ColumnType::Integer, 0},
                         {"UIReceiptNbr", report::ColumnType::String, 10},
                         {"OwnerName", report::ColumnType::String, 40},
                         {"PayDtlAmount", report::ColumnType::Currency, 0},
                         {"AmountTendered", report::ColumnType::Currency, 0}});
  for (int i = 0; i < rows; ++i) {
    // Three rows share a receipt number: rows 0 to 2 are receipt 1, row 3 starts receipt 2. With
    // 10,000 rows the last one, 9,999, stands alone as receipt 3,334.
    int receipt = i / 3 + 1;
    parcels.append()
        .set(0, report::Value::Integer(receipt))
        .set(1, report::Value::Text("R-" + std::to_string(receipt)))
        .set(2, report::Value::Text("Owner " + std::to_string(receipt % 997)))
        .set(3, report::Value::Money(Currency::FromRaw(1000000 + i)))
        .set(4, report::Value::Money(Currency::FromRaw(5000000)))
        .post();
  }
  report::Table options;
  options.defineColumns({{"SYS.DEFAULT_COUNTY_NAME", report::ColumnType::String, 40}});
  options.append().set(0, report::Value::Text("Sample County")).post();
  report::PipelineSet pipelines;
  // The pipelines are given the tables' addresses, so parcels and options must outlive the runs
  // below.
  pipelines.add("ppDBParcels", "Parcels", &parcels);
  pipelines.add("ppDBSysOptions", "SysOptions", &options);
  report::FunctionRegistry functions;
  report::AddBuiltinFunctions(functions);
  auto model = report::ReportModel::loadFile(TAX_FIXTURES_DIR "/report/sample_receipt/sample_receipt.rtm");
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  db::testing::TempFolder folder;
  report::ReportRunOptions o;
  o.device = report::PdfDeviceName;
  o.fileName = folder.File("receipts.pdf");
  o.creator = "benchmark";
  report::ReportRun run(*model, pipelines, functions, devices, o);
  auto start = Clock::now();
  run.print();
  // Takes one page for each full group of three rows, 3,333 for 10,000 rows, while the store rate
  // below uses the pages actually delivered.
  double pdfRate = (rows / 3) / Seconds(start);
  start = Clock::now();
  report::PageStore store;
  // Each page is moved into the store, which holds them all until the peak is read below.
  run.pages([&](report::Page&& page) { store.add(std::move(page)); });
  double storeRate = static_cast<double>(store.size()) / Seconds(start);
  // The parent reads these three numbers in this order with fscanf, so nothing else may be printed
  // to standard output before them.
  std::printf("%.0f %.0f %.1f\n", pdfRate, storeRate, PeakMegabytes());
  return 0;
}

// Runs this program for one size of the render and reads its figures.
bool RenderInOwnProcess(int rows, double& pdfRate, double& storeRate, double& peak) {
  // The Linux link to the running executable, so the child is this same build wherever it was
  // started from.
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  FILE* child = popen(("'" + self + "' --render " + std::to_string(rows)).c_str(), "r");
  if (!child) return false;
  int read = std::fscanf(child, "%lf %lf %lf", &pdfRate, &storeRate, &peak);
  // pclose comes first in the test so that the child is waited for even when fewer than three
  // numbers were read.
  return pclose(child) == 0 && read == 3;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Verdict verdict("report_benchmark");
  // The child's branch leaves before any database is created, so its peak memory is that of the
  // render alone.
  if (argc == 3 && std::string(argv[1]) == "--render") return RenderSample(std::atoi(argv[2]));
  db::testing::TempFolder folder;
  db::Database database;
  db::testing::CreateTestDatabase(database, folder.File("bench.fdb"));
  database.ExecuteImmediate(ProcedureDdl);
  PlainFetch(database);  // warms the engine's caches for both measured runs
  double plain = PlainFetch(database);
  double fill = 0;
  Fill(database, RateRows, &fill);
  double memory = static_cast<double>(Fill(database, MemoryRows, nullptr).memoryBytes()) / (1024.0 * 1024.0);
  std::printf("plain fetch:  %10.0f rows/s\n", plain);
  std::printf("table fill:   %10.0f rows/s\n", fill);
  verdict.AtLeast("table fill / plain fetch rows per second", fill / plain, 0.5);
  verdict.AtMost("memory of " + std::to_string(MemoryRows) + " rows x 15, MB", memory, 100);

  double pdf10 = 0, store10 = 0, peak10 = 0, pdf30 = 0, store30 = 0, peak30 = 0;
  // The two children run one after the other, and a failure of the first skips the second.
  if (!RenderInOwnProcess(10000, pdf10, store10, peak10) || !RenderInOwnProcess(30000, pdf30, store30, peak30)) {
    std::printf("the render runs failed\n");
    return 1;
  }
  std::printf("render 10,000 rows: %8.0f pages/s to PDF, %8.0f pages/s to the preview store, peak %.1f MB\n", pdf10,
              store10, peak10);
  std::printf("render 30,000 rows: %8.0f pages/s to PDF, %8.0f pages/s to the preview store, peak %.1f MB\n", pdf30,
              store30, peak30);
  // A ratio near 1 means memory does not grow with the report; a peak of 100 MB at 10,000 rows
  // allows 125 MB at 30,000.
  verdict.AtMost("render peak memory, 30,000 / 10,000 rows", peak30 / peak10, 1.25);
  return verdict.ExitCode();
}
