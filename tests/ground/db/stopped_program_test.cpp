// A program that opens an embedded database held by another program that
// does not answer (here: stopped inside its transaction) opens it or says
// why and what to do, never waiting for ever; a program posting beside one
// that is killed goes on or ends in words. The programs share a lock folder
// of the test's own, as one user's programs share theirs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ground/db/database.h"
#include "ground/db/engine_watch.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "support/ground/db/poster_process.h"

namespace db {
namespace {

using testing::Clock;
using testing::TPoster;
namespace fs = std::filesystem;

constexpr auto Minute = std::chrono::seconds(60);

std::string ThisUser() {
  const passwd* entry = getpwuid(getuid());
  return entry ? entry->pw_name : std::to_string(getuid());
}
// Postings after a kill that show a program went on past any lock the killed
// one held (each posting takes the same locks; a busy disk makes them slow).
constexpr size_t GoingOn = 20;

// Whether a thread of `waiter` waits on a mutex of the engine's lock table
// (a file "fb_lock_..." it maps) that a thread of `holder` holds, as the
// mutex's word in the file names it (glibc: the owner follows two words).
bool WaitsOnLockTableHeldBy(pid_t waiter, pid_t holder) {
  const std::string proc = "/proc/" + std::to_string(waiter);
  std::error_code error;
  for (const auto& task : fs::directory_iterator(proc + "/task", error)) {
    std::ifstream call(task.path() / "syscall");
    long number = -1;
    std::string word, operation, value;
    // A wait for a contended mutex: FUTEX_WAIT (with its flags) for the value 2.
    if (!(call >> number >> word >> operation >> value) || number != SYS_futex ||
        (std::strtoul(operation.c_str(), nullptr, 16) & 127) != 0 || std::strtoul(value.c_str(), nullptr, 16) != 2)
      continue;
    const unsigned long long address = std::strtoull(word.c_str(), nullptr, 16);
    std::ifstream maps(proc + "/maps");
    for (std::string line; std::getline(maps, line);) {
      unsigned long long from = 0, to = 0, offset = 0;
      if (std::sscanf(line.c_str(), "%llx-%llx %*s %llx", &from, &to, &offset) != 3 || address < from ||
          address + 12 > to || line.find("/fb_lock_") == std::string::npos)
        continue;
      const int file = open(line.substr(line.find('/')).c_str(), O_RDONLY | O_CLOEXEC);
      int owner = 0;
      if (file >= 0) {
        if (pread(file, &owner, sizeof owner, static_cast<off_t>(offset + (address - from) + 8)) != sizeof owner)
          owner = 0;
        close(file);
      }
      if (owner > 0 && fs::exists("/proc/" + std::to_string(holder) + "/task/" + std::to_string(owner))) return true;
    }
  }
  return false;
}

class StoppedProgramTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    testing::DatabaseTest::SetUp();
    Db().ExecuteImmediate("create table T (N integer)");
    Db().Disconnect();
    LockFolder = fs::path(Folder().Path()) / "engine-lock";
    fs::create_directories(LockFolder);
  }
  void TearDown() override {
    fs::remove_all(LockFolder);
    testing::DatabaseTest::TearDown();
  }
  fs::path LockFolder;
};

TEST_F(StoppedProgramTest, AnOpenHeldByAStoppedProgramEndsInWordsNamingWhatToDo) {
  TPoster stopped(DB_POSTER, DatabasePath(), LockFolder, 30, "hold");
  stopped.ReadUntil([&] { return stopped.Said.find('H') != std::string::npos; }, Minute);
  ASSERT_NE(stopped.Said.find('H'), std::string::npos) << stopped.Said;
  stopped.Signal(SIGSTOP);
  const auto started = Clock::now();
  TPoster later(DB_POSTER, DatabasePath(), LockFolder, 3, "1");
  later.ReadUntil([&] { return later.Ended(); }, Minute);
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
  if (later.Succeeded()) {
    std::fprintf(stderr, "Note: this engine opened the database beside a stopped program.\n");
  } else {
    ASSERT_TRUE(later.EndedInWords()) << later.Said;
    EXPECT_NE(later.Said.find("did not open within 3 seconds"), std::string::npos) << later.Said;
    EXPECT_NE(later.Said.find("(process " + std::to_string(stopped.Pid()) + " (db_poster) of user " + ThisUser() +
                              ") was stopped while it worked"),
              std::string::npos)
        << later.Said;
    EXPECT_NE(later.Said.find("Close every program that uses this database"), std::string::npos) << later.Said;
    EXPECT_NE(later.Said.find("database server"), std::string::npos) << later.Said;
  }
}

// Killed while both post, a program collected at once by its parent lets the
// engine free its locks and the other goes on; one left uncollected (its
// parent does not wait for it, or has gone) holds them for ever, and the
// other, once it wants one of them, ends in words instead of waiting with it
// (killed between its calls, it may hold none the other wants). Every
// posting is a pair of rows committed whole, so nothing half-written may be
// found afterwards.
TEST_F(StoppedProgramTest, AProgramKilledBesideAnotherLeavesItGoingOnOrEndingInWordsWithinAMinute) {
  struct TCase {
    const char* name;
    bool collected;
  };
  size_t reported = 0;
  std::vector<pid_t> others;
  for (const TCase& row : {TCase{"killed and collected", true}, TCase{"killed, left uncollected", false}}) {
    SCOPED_TRACE(row.name);
    TPoster killed(DB_POSTER, DatabasePath(), LockFolder, 30, "0");
    TPoster other(DB_POSTER, DatabasePath(), LockFolder, 30, "0");
    killed.ReadUntil([&] { return killed.Posted() >= 20; }, Minute);
    other.ReadUntil([&] { return other.Posted() >= 20; }, Minute);
    ASSERT_GE(killed.Posted(), 20u) << killed.Said;
    ASSERT_GE(other.Posted(), 20u) << other.Said;
    killed.Signal(SIGKILL);
    if (row.collected) killed.Collect();
    const size_t before = other.Posted();
    const auto killedAt = Clock::now();
    other.ReadUntil([&] { return other.Ended() || other.Posted() >= before + GoingOn; }, Minute);
    EXPECT_LT(Clock::now() - killedAt, Minute);
    if (other.Ended() && other.Said.find("ended while it held the database engine's lock table") != std::string::npos) {
      // Killed inside the engine's lock table (rare): no program goes on.
      EXPECT_EQ(other.ExitCode(), EngineStuckExitCode);
    } else if (row.collected || !other.Ended()) {
      // A killed program that held no lock the other wanted leaves it going
      // on, collected or not.
      EXPECT_GE(other.Posted(), before + GoingOn) << other.Said.substr(other.Said.find_last_of('.') + 1);
    } else {
      EXPECT_EQ(other.ExitCode(), EngineStuckExitCode);
      const std::string words = other.Said.substr(other.Said.find('E') + 1);
      EXPECT_NE(words.find("process " + std::to_string(killed.Pid()) + ") ended while it worked"), std::string::npos)
          << words;
      EXPECT_NE(words.find("Close every program that uses this database"), std::string::npos) << words;
      EXPECT_NE(words.find("open it through the database server"), std::string::npos) << words;
    }
    other.Signal(SIGKILL);
    other.Collect();
    killed.Collect();
    reported += other.Posted();
    others.push_back(other.Pid());
  }
  Db().Connect();
  Statement pairs(Db(), "select count(*), sum(iif(mod(C, 2) = 0, 0, 1)) from (select count(*) C from T group by N)");
  pairs.Execute();
  EXPECT_EQ(pairs.Fields(0).AsInteger(), 4);
  EXPECT_EQ(pairs.Fields(1).AsInteger(), 0) << "a posting was half-written";
  pairs.Close();
  Statement survivors(Db(), "select count(*) from T where N in (:a, :b)");
  survivors.ParamByName("a").SetInt32(others[0]);
  survivors.ParamByName("b").SetInt32(others[1]);
  survivors.Execute();
  EXPECT_GE(static_cast<size_t>(survivors.Fields(0).AsInteger()), 2 * reported) << "a posting reported was lost";
}

// The engine's lock table is guarded by a mutex its processes share that
// outlives a holder killed with it: stopped at random until the other waits
// on it, the killed program is collected, and the other, which can never go
// on, says so.
TEST_F(StoppedProgramTest, AProgramKilledHoldingTheEngineLockTableLeavesTheOtherEndingInWords) {
  for (const bool collected : {true, false}) {
    SCOPED_TRACE(collected ? "killed and collected" : "killed, left uncollected");
    TPoster killed(DB_POSTER, DatabasePath(), LockFolder, 30, "0");
    TPoster other(DB_POSTER, DatabasePath(), LockFolder, 30, "0");
    killed.ReadUntil([&] { return killed.Posted() >= 5; }, Minute);
    other.ReadUntil([&] { return other.Posted() >= 5; }, Minute);
    std::mt19937 random(7);
    bool caught = false;
    for (int attempt = 0; attempt < 500 && !caught; ++attempt) {
      killed.Signal(SIGSTOP);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      caught = WaitsOnLockTableHeldBy(other.Pid(), killed.Pid());
      if (caught) break;
      killed.Signal(SIGCONT);
      std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(1, 20)(random)));
    }
    ASSERT_TRUE(caught) << "the killed program was never caught holding the lock table";
    killed.Signal(SIGKILL);
    if (collected) killed.Collect();
    other.ReadUntil([&] { return other.Ended(); }, Minute);
    ASSERT_TRUE(other.Ended()) << "the other program waits on the lock table for good";
    EXPECT_EQ(other.ExitCode(), EngineStuckExitCode) << other.Said;
    const std::string words = other.Said.substr(other.Said.find('E') + 1);
    EXPECT_NE(words.find("(process " + std::to_string(killed.Pid()) +
                         ") ended while it held the database engine's lock table"),
              std::string::npos)
        << words;
    EXPECT_NE(words.find("Close every program that uses this database"), std::string::npos) << words;
    killed.Collect();
  }

  Db().Connect();
  Statement halves(Db(), "select count(*) from (select N from T group by N having mod(count(*), 2) <> 0)");
  halves.Execute();
  EXPECT_EQ(halves.Fields(0).AsInteger(), 0) << "a posting was half-written";
}

}  // namespace
}  // namespace db
