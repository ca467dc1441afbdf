// Copies one parcel note to 5,000 picked parcels through the note rules in
// one procedure transaction, and on a copy of the same database inserts the
// same 5,000 rows with one EXECUTE BLOCK, five rounds each, turn about.
// Prints each round, each side's best and their ratio (target: at most 3).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"
#include "parcels/rules/parcel_note.h"
#include "support/schema/tax_schema.h"

namespace {

using bench::Clock;
using bench::Seconds;

constexpr int ParcelCount = 5000;
constexpr int Rounds = 5;

std::string ParcelNbr(int i) {
  return "NB-" + std::to_string(100000 + i);
}

std::string EngineInsertSql() {
  return "EXECUTE BLOCK AS\nDECLARE I INTEGER = 1;\nBEGIN\n"
         "  WHILE (I <= " +
         std::to_string(ParcelCount) +
         ") DO\n  BEGIN\n"
         "    INSERT INTO PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE,\n"
         "        LASTEDITUSER, ISSECUREYN, TEXT, AUTOEXPIREDATE, ALERT, SOURCEAPP, TAXYEAR)\n"
         "      VALUES (GEN_ID(jx_parcelnotes_id, 1), 'NB-' || (100000 + :I), 'GEN', DATE '2025-06-15', 'BENCH',\n"
         "        CURRENT_TIMESTAMP, 'BENCH', 'N', 'Call the treasurer before any payment plan.', DATE '2025-12-31',\n"
         "        'Y', 'QV', 2025);\n"
         "    I = I + 1;\n"
         "  END\n"
         "END";
}

}  // namespace

int main() {
  bench::Verdict verdict("parcel_note_copy_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("notes.fdb");
  const std::string copy = folder.File("notes-copy.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
  }
  std::filesystem::copy_file(path, copy);

  std::string picked;
  for (int i = 1; i <= ParcelCount; ++i) picked += (i > 1 ? "," : "") + ParcelNbr(i);

  // Each side copies the rows five times, turn about, each on its own
  // database so that both write into tables of the same size; each side's
  // best round is compared, so that a round slowed by the machine's other
  // work does not decide the ratio.
  StartStorageUnit();
  TStorage& storage = *Storage();
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  TTblParcelNote note;
  note.SetParcelnbr(ParcelNbr(0));
  note.SetNotecategory("GEN");
  note.SetCreatedate(EncodeDate(2025, 6, 15));
  note.SetCreateuser("BENCH");
  note.SetLastedituser("BENCH");
  note.SetIssecureyn("N");
  note.SetText("Call the treasurer before any payment plan.");
  note.SetAutoexpiredate(EncodeDate(2025, 12, 31));
  note.SetAlert("Y");
  note.SetSourceapp("QV");
  note.SetTaxYearInt(2025);
  db::Database engine;
  db::testing::UseTestDatabase(engine, copy);
  engine.Connect();
  int copies = 0;
  double throughRules = 1e9;
  double inEngine = 1e9;
  for (int round = 1; round <= Rounds; ++round) {
    Clock::time_point start = Clock::now();
    copies = TTblParcelNoteBusinessRules(&note).CopyToParcels(picked);
    const double rules = Seconds(start);
    engine.DefaultTransaction().Start();
    start = Clock::now();
    engine.ExecuteImmediate(EngineInsertSql());
    engine.DefaultTransaction().Commit();
    const double block = Seconds(start);
    std::printf("round %d: rules %.3f s, EXECUTE BLOCK %.3f s\n", round, rules, block);
    throughRules = std::min(throughRules, rules);
    inEngine = std::min(inEngine, block);
  }
  engine.Disconnect();
  storage.Close();
  EndStorageUnit();

  std::printf("%d note copies through the rules:   %.3f s (best of %d)\n", copies, throughRules, Rounds);
  std::printf("the same rows by one EXECUTE BLOCK:  %.3f s (best of %d)\n", inEngine, Rounds);
  verdict.AtMost("note copies through the rules / EXECUTE BLOCK", throughRules / inEngine, 3);
  return verdict.ExitCode();
}
