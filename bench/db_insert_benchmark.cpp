// Inserts 200,000 rows through one prepared statement in one transaction and
// compares the rate with the same rows inserted inside the engine by
// EXECUTE BLOCK. Prints rows per second of both and their ratio.

#include <chrono>
#include <cstdio>
#include <string>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/db/transaction.h"
#include "bench_support.h"
#include "bench_verdict.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int RowCount = 200000;
// The %s takes the table name, so the warm-up, client and engine tables get identical columns,
// with no key or index to maintain during the inserts.
constexpr const char* TableDdl =
    "create table %s (ID integer not null, PARCELNBR varchar(20), AMOUNT numeric(18,4), POSTED timestamp)";

double ThroughPreparedStatement(db::Database& database) {
  db::Transaction transaction(database);
  // Started before the statement is made and read after the commit, so the rate bears the cost of
  // both as well as of the row loop.
  auto start = Clock::now();
  db::Statement insert(database,
                       "insert into CLIENT_ROWS (ID, PARCELNBR, AMOUNT, POSTED) values (:id, :nbr, :amount, :posted)",
                       &transaction);
  const TDateTime posted = EncodeDateTime(2024, 3, 1, 9, 30, 0, 0);
  for (int id = 0; id < RowCount; ++id) {
    insert.ParamByName("id").SetInt32(id);
    insert.ParamByName("nbr").SetString("12-345-" + std::to_string(id));
    // Raw units are ten-thousandths, as the column's scale of 4: id 0 gives 125.0000 and id 1
    // gives 125.0001, the amounts the engine's block gets by dividing by 10000.0000.
    insert.ParamByName("amount").SetCurrency(Currency::FromRaw(1250000 + id));
    insert.ParamByName("posted").SetDateTime(posted);
    insert.Execute();
  }
  insert.Close();
  transaction.Commit();
  return RowCount / Seconds(start);
}

double InsideTheEngine(db::Database& database, const std::string& table) {
  auto start = Clock::now();
  // The table name is joined into the text because SQL takes no parameter for an identifier. Each
  // :id here is the block's own variable, so nothing is bound from the client and the whole loop
  // costs one call.
  database.ExecuteImmediate(
      "execute block as declare id integer = 0; begin "
      "  while (id < " +
      std::to_string(RowCount) +
      ") do begin "
      "    insert into " +
      table +
      " (ID, PARCELNBR, AMOUNT, POSTED) "
      "      values (:id, '12-345-' || :id, (1250000 + :id) / 10000.0000, timestamp '2024-03-01 09:30:00'); "
      "    id = id + 1; "
      "  end "
      "end");
  return RowCount / Seconds(start);
}

}  // namespace

int main() {
  bench::Verdict verdict("db_insert_benchmark");
  db::testing::TempFolder folder;
  db::Database database;
  db::testing::CreateTestDatabase(database, folder.File("bench.fdb"));
  char ddl[256];
  for (const char* table : {"WARM_UP_ROWS", "CLIENT_ROWS", "ENGINE_ROWS"}) {
    std::snprintf(ddl, sizeof ddl, TableDdl, table);
    database.ExecuteImmediate(ddl);
  }
  // The first bulk insert also grows the file; neither measured run pays for it.
  InsideTheEngine(database, "WARM_UP_ROWS");
  double client = ThroughPreparedStatement(database);
  double engine = InsideTheEngine(database, "ENGINE_ROWS");
  std::printf("prepared statement: %10.0f rows/s\n", client);
  std::printf("EXECUTE BLOCK:      %10.0f rows/s\n", engine);
  std::printf("ratio:              %10.2f\n", client / engine);
  // The client must reach about a third of the engine's rate: 100,000 against 300,000 rows per
  // second gives 0.333 and meets the target, while 100,000 against 310,000 gives 0.323 and misses,
  // making the exit code 1.
  verdict.AtLeast("prepared statement / EXECUTE BLOCK rows per second", client / engine, 0.33);
  return verdict.ExitCode();
}
