// Loads 100,000 rows of the staging table IMP_LNDUCODESMAPS through its
// generated reader into the storage's caches, changes 10,000 of them and
// writes them through the generated writer. Prints rows per second of both.

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "data/storage/storage.h"
#include "data/storage/table_readers.h"
#include "data/storage/table_writers.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_schema.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int RowCount = 100000;
constexpr int ChangedCount = 10000;

}  // namespace

int main() {
  db::testing::TempFolder folder;
  const std::string path = folder.File("bench.fdb");
  {
    // The setup connection lives in its own block, so it is destroyed before the storage opens the
    // same file.
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    database.DefaultTransaction().Start();
    // One block inserts ids 1 to 100,000 inside the engine, which spares a round trip per row.
    database.ExecuteImmediate(
        "execute block as declare id integer = 1; begin while (id <= " + std::to_string(RowCount) +
        ") do begin insert into IMP_LNDUCODESMAPS (RECORDID, TAXUNIT, IPVLUCODE, LANDUSECODE) "
        "values (:id, '01', 'A', 'B'); id = id + 1; end end");
    database.DefaultTransaction().Commit();
  }

  RegisterTableReaders();
  RegisterTableWriters();
  TStorage storage;
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();

  auto start = Clock::now();
  int read = 0;
  // The page size equals RowCount, so this first page can hold the whole table.
  auto reader = TImpLnducodesmapsEnumerator::CreateFirstPage(storage, RowCount, "", "");
  while (reader->MoveNext()) ++read;
  // Releasing the reader before the clock is read puts its teardown into the read time.
  reader.reset();
  const double readRate = read / Seconds(start);

  // Indexes run 0, 10, 20 up to 99,990, so they stay below RowCount and touch every tenth row. "C"
  // differs from the inserted 'B', and the edits come before the clock restarts, leaving only
  // ApplyUpdates timed.
  for (int i = 0; i < ChangedCount; ++i) storage.ImpLnducodesmapsWorking->GetItem(i * 10)->SetLandusecode("C");
  start = Clock::now();
  storage.ApplyUpdates();
  const double writeRate = ChangedCount / Seconds(start);

  std::printf("reader: %d rows, %.0f rows/s\n", read, readRate);
  std::printf("writer: %d changed rows of %d cached, %.0f rows/s\n", ChangedCount, read, writeRate);
  return read == RowCount ? 0 : 1;
}
