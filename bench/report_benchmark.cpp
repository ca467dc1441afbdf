// Fills a report table from a procedure of 15 mixed columns and fetches the
// same rows plainly with a statement, reading every field. Prints both rates,
// their ratio (the fill should reach at least half the plain rate) and the
// memory a table of 100,000 such rows holds (under 100 MB expected).

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "platform/db/testing/temp_folder.h"
#include "platform/db/testing/test_database.h"
#include "platform/report/db/db_row_source.h"
#include "platform/report/table.h"

namespace {

constexpr int RateRows = 30000;
constexpr int MemoryRows = 100000;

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

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double PlainFetch(db::Database& database) {
  auto start = std::chrono::steady_clock::now();
  db::Statement q(database, "select * from BENCH_ROWS(:N)");
  q.ParamByName("N").SetInt32(RateRows);
  size_t bytes = 0;
  int64_t sum = 0;
  int rows = 0;
  for (q.Execute(); !q.Eof(); q.Next(), ++rows) {
    sum += q.Fields(0).AsInt64();
    for (int c : {1, 2, 3, 4, 5, 6, 14}) bytes += q.Fields(c).AsString().size();
    sum += q.Fields(7).AsInt64();
    for (int c : {8, 9, 10}) sum += q.Fields(c).AsCurrency().Raw();
    sum += static_cast<int64_t>(q.Fields(11).AsDouble() + q.Fields(12).AsDateTime() + q.Fields(13).AsDateTime());
  }
  double seconds = Seconds(start);
  if (rows != RateRows || (bytes == 0 && sum == 0)) std::printf("unexpected plain fetch\n");
  return rows / seconds;
}

report::Table Fill(db::Database& database, int count, double* rate) {
  auto start = std::chrono::steady_clock::now();
  db::Statement q(database, "select * from BENCH_ROWS(:N)");
  q.ParamByName("N").SetInt32(count);
  report::DbRowSource source(q);
  report::Table table;
  size_t packet = static_cast<size_t>(count / 200);
  table.fill(source, packet, [](size_t) { return true; });
  if (rate) *rate = static_cast<double>(table.size()) / Seconds(start);
  return table;
}

}  // namespace

int main() {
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
  std::printf("ratio:        %10.2f (at least 0.50 expected)\n", fill / plain);
  std::printf("memory for %d x 15: %.1f MB (under 100 MB expected)\n", MemoryRows, memory);
  return fill * 2 >= plain && memory < 100 ? 0 : 1;
}
