// The engine watch's verdict on a call that has not returned: only a program
// that ended on the database without being collected, seen for long enough
// while the waiting thread did no work, ends the program; a long report, a
// stopped program or one collected in time never do.
#include "ground/db/engine_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace db {
namespace {

using namespace std::chrono_literals;
using Clock = TStuckCallJudge::Clock;

// One look: seconds after the first, the thread's processor seconds, the owners.
struct TLook {
  int at;
  double cpu;
  std::vector<TLockOwner> owners;
};

struct TJudgeCase {
  const char* name;
  std::vector<TLook> looks;
  std::vector<int> verdict;  // empty: none after the last look
};

const TLockOwner Dead{101, true};
const TLockOwner Alive{202, false};
const TLockOwner OtherDead{303, true};

TEST(EngineWatchTest, JudgesAHeldCallOnlyOnADeadProgramAndAnIdleThread) {
  const std::vector<TJudgeCase> cases = {
      {"dead program, idle thread, long enough",
       {{0, 1.0, {Dead, Alive}}, {6, 1.0, {Dead, Alive}}, {10, 1.1, {Dead, Alive}}},
       {101}},
      {"dead program not yet seen long enough", {{0, 1.0, {Dead}}, {8, 1.0, {Dead}}}, {}},
      {"a long report: the thread works", {{0, 1.0, {Dead}}, {10, 9.0, {Dead}}, {20, 17.0, {Dead}}}, {}},
      {"the thread rests after working",
       {{0, 1.0, {Dead}}, {10, 9.0, {Dead}}, {16, 9.0, {Dead}}, {20, 9.2, {Dead}}},
       {101}},
      {"a stopped program is alive", {{0, 1.0, {Alive}}, {30, 1.0, {Alive}}}, {}},
      {"collected in time", {{0, 1.0, {Dead}}, {6, 1.0, {}}, {12, 1.0, {}}}, {}},
      {"another dies later: its time starts then",
       {{0, 1.0, {Dead}}, {4, 1.0, {}}, {6, 1.0, {OtherDead}}, {14, 1.0, {OtherDead}}, {16, 1.0, {OtherDead}}},
       {303}},
  };
  const auto start = Clock::now();
  for (const TJudgeCase& test : cases) {
    SCOPED_TRACE(test.name);
    TStuckCallJudge judge(10s);
    std::optional<std::vector<int>> verdict;
    for (const TLook& look : test.looks) {
      ASSERT_FALSE(verdict) << "judged before the last look";
      verdict = judge.Look(start + std::chrono::seconds(look.at), std::chrono::duration<double>(look.cpu), look.owners);
    }
    EXPECT_EQ(verdict.value_or(std::vector<int>{}), test.verdict);
  }
}

TEST(EngineWatchTest, ReadsTheLockOwnersAndTheEndedProcesses) {
  const std::string lockPrint =
      "LOCK_HEADER BLOCK\n\tVersion: 146, Creation timestamp: 2026-12-16 07:25:30\n"
      "OWNER BLOCK  78400\n\tOwner id: 13765370183681, Type: 1\n\tProcess id:   3205 (Alive), Thread id:   3205\n"
      "OWNER BLOCK  80112\n\tOwner id: 13765370183682, Type: 1\n\tProcess id:  41877 (Alive), Thread id:  41880\n"
      "OWNER BLOCK  81000\n\tOwner id: 13765370183683, Type: 2\n\tProcess id:   3205 (Alive), Thread id:   3207\n";
  EXPECT_EQ(LockOwnerProcesses(lockPrint), (std::vector<int>{3205, 41877}));
  EXPECT_TRUE(LockOwnerProcesses("").empty());

  EXPECT_TRUE(EndedUncollected("3205 (db_poster) Z 1 3205 3205 0 -1 4194560 0"));
  EXPECT_FALSE(EndedUncollected("3205 (db_poster) S 1 3205 3205 0 -1 4194560 0"));
  EXPECT_FALSE(EndedUncollected("3205 (a) Z (b)) R 1 3205 3205 0 -1 4194560 0")) << "a name holding \") Z\"";
  EXPECT_FALSE(EndedUncollected(""));

  // Stopped by a signal (T) or a debugger (t): it holds its locks until it goes on.
  const struct {
    const char* stat;
    bool stopped;
  } states[] = {
      {"3205 (db_poster) T 1 3205 3205 0 -1 4194560 0", true},
      {"3205 (db_poster) t 1 3205 3205 0 -1 4194560 0", true},
      {"3205 (db_poster) S 1 3205 3205 0 -1 4194560 0", false},
      {"3205 (db_poster) Z 1 3205 3205 0 -1 4194560 0", false},
      {"3205 (a) T (b)) R 1 3205 3205 0 -1 4194560 0", false},
      {"", false},
  };
  for (const auto& state : states) EXPECT_EQ(StoppedProcess(state.stat), state.stopped) << state.stat;
}

}  // namespace
}  // namespace db
