// Loads one staged county tax roll (100,000 parcels of ten levy lines each,
// or the count given as the first argument) through the tax-roll procedure
// in chunks of 200 parcels, all in one transaction committed after the last
// as the importer does, and on a copy of the same database writes the same
// parcel, value, legal-text, name, bill and levy-line rows with one EXECUTE
// BLOCK. Prints both times and their ratio (target: at most 3), and the times
// of the first and the last chunk.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/data/procedures/tax_roll_staging.h"
#include "support/schema/tax_schema.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int LevyLines = 10;
constexpr int ChunkSize = 200;

}  // namespace

int main(int argc, char** argv) {
  bench::Verdict verdict("taxroll_load_benchmark");
  const int parcels = argc > 1 ? std::atoi(argv[1]) : 100000;
  db::testing::TempFolder folder;
  const std::string path = folder.File("taxroll.fdb");
  const std::string copy = folder.File("taxroll-copy.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    database.DefaultTransaction().Start();
    database.ExecuteImmediate(TaxRollLevySetupSql(LevyLines));
    database.ExecuteImmediate(TaxRollStagingSql(1, parcels, LevyLines));
    database.DefaultTransaction().Commit();
  }
  std::filesystem::copy_file(path, copy);

  TStorage storage;
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  double firstChunk = 0;
  double lastChunk = 0;
  int chunks = 0;
  std::string start;
  const Clock::time_point began = Clock::now();
  {
    TProcedureWork work(storage, true);
    do {
      const Clock::time_point one = Clock::now();
      start = storage.ImpCountytaxrollExec(1, "010", "", "W24", EncodeDate(2024, 12, 1), "Y", "Y", "N", "Y", "Y",
                                           "Y", "Y", "Y", "Y", "Y", ChunkSize, start, "N");
      const double seconds = Seconds(one);
      if (chunks == 0) firstChunk = seconds;
      if (!start.empty()) lastChunk = seconds;
      ++chunks;
    } while (!start.empty());
    work.Apply();
  }
  const double throughProcedure = Seconds(began);
  storage.Close();

  double inEngine = 0;
  {
    db::Database database;
    db::testing::UseTestDatabase(database, copy);
    database.Connect();
    database.DefaultTransaction().Start();
    const Clock::time_point one = Clock::now();
    database.ExecuteImmediate(TaxRollEngineInsertSql(1));
    database.DefaultTransaction().Commit();
    inEngine = Seconds(one);
  }

  std::printf("%d staged parcels of %d levy lines in %d chunks of %d, one transaction: %.3f s\n", parcels, LevyLines, chunks - 1,
              ChunkSize, throughProcedure);
  std::printf("the same rows by one EXECUTE BLOCK:                      %.3f s\n", inEngine);
  verdict.AtMost("load procedure / EXECUTE BLOCK", throughProcedure / inEngine, 3);
  std::printf("first chunk: %.1f ms, last full chunk: %.1f ms\n", firstChunk * 1000, lastChunk * 1000);
  return verdict.ExitCode();
}
