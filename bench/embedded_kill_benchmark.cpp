// Two programs posting on one embedded database, one killed at a random
// moment, 40 times (or the count given): in turn its parent collects it at
// once, or leaves it uncollected until the other has ended. The other must go
// on posting, or end in the engine watch's words, within a minute; no posting
// may be left half-written. Prints each kind of end and one figure: the
// rounds in which the other did neither, and those in which it ended in
// words though the killed one was collected (targets 0), but for a kill
// inside the engine's lock table, which no program on the database outlives.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "ground/db/database.h"
#include "ground/db/engine_watch.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/ground/db/poster_process.h"

namespace {

namespace fs = std::filesystem;
using db::testing::TPoster;

constexpr auto Minute = std::chrono::seconds(60);

// How the other program ended a round.
std::string OtherEnd(const TPoster& other, size_t before, bool collected) {
  if (other.Posted() >= before + 20) return collected ? "went on" : "went on though left uncollected";
  // Killed while it held the engine's lock table, the program holds it for
  // good, collected or not: no program on the database can go on.
  if (other.Ended() && other.ExitCode() == db::EngineStuckExitCode &&
      other.Said.find("ended while it held the database engine's lock table") != std::string::npos)
    return "ended in words: the killed program held the engine's lock table";
  if (other.Ended() && other.ExitCode() == db::EngineStuckExitCode)
    return collected ? "ended in words though collected" : "ended in words";
  if (other.Ended())
    return "ended otherwise: " +
           other.Said.substr(other.Said.find('E') == std::string::npos ? 0 : other.Said.find('E'));
  return "HUNG";
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::stoi(argv[1]) : 40;
  bench::Verdict verdict("embedded_kill_benchmark");
  db::testing::TempFolder folder;
  const std::string file = folder.File("posted.fdb");
  const fs::path lockFolder = fs::path(folder.Path()) / "engine-lock";
  fs::create_directories(lockFolder);
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, file);
    bench::RunSql(database, "create table T (N integer)");
  }
  std::mt19937 random(20261216);
  std::map<std::string, int> ends;
  int hung = 0, endedThoughCollected = 0;
  for (int round = 0; round < rounds; ++round) {
    const bool collected = round % 2 == 0;
    const size_t killAfter = std::uniform_int_distribution<size_t>(1, 60)(random);
    TPoster killed(BENCH_DB_POSTER, file, lockFolder, 30, "0");
    TPoster other(BENCH_DB_POSTER, file, lockFolder, 30, "0");
    killed.ReadUntil([&] { return killed.Posted() >= killAfter; }, Minute);
    other.ReadUntil([&] { return other.Posted() >= 1; }, Minute);
    killed.Signal(SIGKILL);
    if (collected) killed.Collect();
    const size_t before = other.Posted();
    other.ReadUntil([&] { return other.Ended() || other.Posted() >= before + 20; }, Minute);
    const std::string end = OtherEnd(other, before, collected);
    ++ends[(collected ? "collected: " : "uncollected: ") + end];
    if (end == "HUNG") ++hung;
    if (end == "ended in words though collected") ++endedThoughCollected;
    std::printf("round %d: killed after %zu postings, %s: %s\n", round + 1, killAfter,
                collected ? "collected" : "uncollected", end.c_str());
    if (end == "ended in words though collected")
      std::printf("  its words: %s\n", other.Said.substr(other.Said.find('E')).c_str());
    std::fflush(stdout);
    other.Signal(SIGKILL);
    other.Collect();
    killed.Collect();
  }
  {
    db::Database database;
    db::testing::UseTestDatabase(database, file);
    database.Connect();
    db::Statement halves(database, "select count(*) from (select N from T group by N having mod(count(*), 2) <> 0)");
    halves.Execute();
    std::printf("programs that left half a posting: %d\n", halves.Fields(0).AsInteger());
    verdict.AtMost("programs that left half a posting", halves.Fields(0).AsInteger(), 0);
  }
  for (const auto& [end, count] : ends) std::printf("%3d  %s\n", count, end.c_str());
  verdict.AtMost("rounds in which the other neither went on nor ended in words within a minute", hung, 0);
  verdict.AtMost("rounds ended in words though the killed program was collected", endedThoughCollected, 0);
  return verdict.ExitCode();
}
