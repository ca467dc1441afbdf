// A posting stopped (SIGSTOP) while it holds the receipt counter, its
// connection kept: another workstation's posting, void, batch post and bill
// edit each end within the wait, in words naming the holder, with nothing
// written. Once the holder goes on, its posting and the
// next take their numbers without a gap. On the test run's Firebird server,
// or without one on the embedded engine.
#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "clerk_office.h"
#include "data/procedures/receipt_number_hold.h"
#include "ground/values/text_basics.h"
#include "workstation_process.h"

namespace {

using namespace std::chrono_literals;

constexpr int CounterWait = 3;
// The embedded engine watch looks at a call held this long, and ends its
// program once the holder has been seen stopped this long.
constexpr int StuckAfter = 2, StoppedFor = 1;

class StoppedPostingTest : public TClerkOfficeTest {};

std::string ThisUser() {
  const passwd* entry = getpwuid(getuid());
  return entry ? entry->pw_name : std::to_string(getuid());
}

// On the server the refusal is the database's, and the clerk's program goes
// on. On the embedded engine a stopped program holds its pages too: a
// program that meets them ends in the engine watch's words naming it, one
// program a road here.
TEST_F(StoppedPostingTest, EveryRoadThatNumbersReceiptsEndsInWordsNamingTheStoppedHolderWithinTheWait) {
  const TProgramProcess::TVariables variables{
      {"TAX_TEST_LOCK_TIMEOUT", std::to_string(CounterWait)},
      {"TAX_TEST_ENGINE_WATCH", std::to_string(StuckAfter) + "," + std::to_string(StoppedFor)}};
  auto clerk = std::make_unique<TClerkWorkstation>(DatabaseName(), Clerk, Password, variables);
  ASSERT_EQ(clerk->Ready(), ".");
  const std::string posted = clerk->Ask("post 12-345-12");
  ASSERT_EQ(posted.substr(0, 1), "P") << posted;
  const int32_t batchNbr = ImportBatch("12-345-13");
  const std::string before = Written();

  // On the embedded engine this test's own connections would meet the
  // stopped program's pages as well: they are closed meanwhile.
  if (!Server) {
    Storage()->Close();
    Connection.reset();
  }
  // The holder is a clerk too: his rights let him name himself on the counter.
  TWorkstationProcess holder({"pay", DatabaseName(), Clerk, Password, "hold", "12-345-11"}, CounterWait);
  ASSERT_TRUE(holder.AwaitReady()) << holder.Outcome();
  ASSERT_EQ(kill(holder.Pid(), SIGSTOP), 0);
  const std::string held = Server
                               ? "Receipt numbers are being drawn by a posting at another workstation, " +
                                     WorkstationName() + " (user " + UpperCase(Clerk) + "); try again once it is done."
                               : "(process " + std::to_string(holder.Pid()) + " (workstation) of user " + ThisUser() +
                                     ") was stopped while it worked";
  const auto wait = Server ? std::chrono::seconds(CounterWait) : std::chrono::seconds(StuckAfter + StoppedFor + 4);
  for (const std::string& road : {std::string("post 12-345-13"), "void " + posted.substr(1),
                                  "batch A1 " + std::to_string(batchNbr), std::string("bill 12-345-12 80000")}) {
    SCOPED_TRACE(road);
    const auto start = std::chrono::steady_clock::now();
    std::string answer;
    if (!Server) {
      clerk = std::make_unique<TClerkWorkstation>(DatabaseName(), Clerk, Password, variables);
      answer = clerk->Ready();
    }
    if (answer.empty() || answer == ".") answer = clerk->Ask(road);
    EXPECT_LT(std::chrono::steady_clock::now() - start, wait + 3s);
    EXPECT_EQ(answer.substr(0, 1), "R") << answer;
    EXPECT_NE(answer.find(held), std::string::npos) << answer;
    // Ended, it is collected: uncollected it would hold its locks.
    if (!Server) clerk.reset();
  }

  ASSERT_EQ(kill(holder.Pid(), SIGCONT), 0);
  if (!Server) {
    Connection = Connect(Owner());
    Storage()->Open();
  }
  EXPECT_EQ(Written(), before) << "nothing written";
  holder.Go();
  EXPECT_EQ(holder.Outcome(), "PE0001042");
  clerk = std::make_unique<TClerkWorkstation>(DatabaseName(), Clerk, Password, variables);
  ASSERT_EQ(clerk->Ready(), ".");
  EXPECT_EQ(clerk->Ask("post 12-345-13").substr(0, 1), "P");
  EXPECT_EQ(Lookup("select list(UIRECEIPTNBR, ' ') from (select UIRECEIPTNBR from QV_JXTAXRECEIPTS order by 1)"),
            "E0001041 E0001042 E0001043");
}

// On the embedded engine a backup through the engine's services meets a
// stopped program's pages as a posting does: it ends in the engine watch's
// words naming the program, never waits on without a word.
TEST_F(StoppedPostingTest, ABackupBehindAStoppedProgramOnThisComputerEndsInWordsNamingIt) {
  if (Server) GTEST_SKIP() << "the server's own backup service";
  const TProgramProcess::TVariables variables{
      {"TAX_TEST_LOCK_TIMEOUT", std::to_string(CounterWait)},
      {"TAX_TEST_ENGINE_WATCH", std::to_string(StuckAfter) + "," + std::to_string(StoppedFor)}};
  Storage()->Close();
  Connection.reset();
  auto clerk = std::make_unique<TClerkWorkstation>(DatabaseName(), Clerk, Password, variables);
  ASSERT_EQ(clerk->Ready(), ".");
  TWorkstationProcess holder({"pay", DatabaseName(), Clerk, Password, "hold", "12-345-11"}, CounterWait);
  ASSERT_TRUE(holder.AwaitReady()) << holder.Outcome();
  ASSERT_EQ(kill(holder.Pid(), SIGSTOP), 0);
  const auto start = std::chrono::steady_clock::now();
  const std::string answer = clerk->Ask("backup " + DatabaseName() + ".stopped.fbk");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(StuckAfter + StoppedFor + 7));
  EXPECT_EQ(answer.substr(0, 1), "R") << answer;
  EXPECT_NE(answer.find("(process " + std::to_string(holder.Pid()) + " (workstation) of user " + ThisUser() +
                        ") was stopped while it worked"),
            std::string::npos)
      << answer;
  clerk.reset();
  ASSERT_EQ(kill(holder.Pid(), SIGCONT), 0);
  holder.Go();
  EXPECT_EQ(holder.Outcome().substr(0, 1), "P");
}

}  // namespace
