// A program that opens an embedded database held by another program that
// does not answer (here: stopped inside its transaction) opens it or says
// why and what to do, never waiting for ever; a program posting beside one
// that is killed goes on or ends in words. The programs share a lock folder
// of the test's own, as one user's programs share theirs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ground/db/database.h"
#include "ground/db/engine_watch.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"

extern char** environ;

namespace db {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto Minute = std::chrono::seconds(60);

// One db_poster, killed when it goes.
class TPoster {
 public:
  TPoster(const std::string& database, const fs::path& lockFolder, int openWait, const std::string& mode) {
    std::vector<std::string> words{DB_POSTER, database, std::to_string(openWait), mode};
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
      if (!std::string(*variable).starts_with("FIREBIRD_LOCK=")) environment.emplace_back(*variable);
    environment.push_back("FIREBIRD_LOCK=" + lockFolder.string());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(output[1], STDOUT_FILENO);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(output[1]);
    out_ = output[0];
  }
  ~TPoster() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGCONT);
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  TPoster(const TPoster&) = delete;
  TPoster& operator=(const TPoster&) = delete;

  // Reads until Done answers true, the program ends or the time is up.
  template <class Done>
  void ReadUntil(Done done, Clock::duration limit) {
    const auto deadline = Clock::now() + limit;
    while (!done() && Clock::now() < deadline) {
      pollfd ready{out_, POLLIN, 0};
      if (poll(&ready, 1, 100) > 0) {
        char buffer[512];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n > 0) Said.append(buffer, static_cast<size_t>(n));
      }
      if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
      if (ended_ && (ready.revents & (POLLIN | POLLHUP)) == 0) break;
    }
  }
  bool Ended() const { return ended_; }
  bool EndedInWords() const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 1 && Said.find('E') != std::string::npos; }
  bool Succeeded() const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
  int ExitCode() const { return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  void Signal(int signal) { kill(pid_, signal); }
  // Collects the ended program, as its parent does.
  void Collect() {
    if (pid_ > 0 && !ended_ && waitpid(pid_, &status_, 0) == pid_) ended_ = true;
  }
  pid_t Pid() const { return pid_; }
  // The postings reported before any words.
  size_t Posted() const {
    return static_cast<size_t>(std::count(Said.begin(), std::find(Said.begin(), Said.end(), 'E'), '.'));
  }

  std::string Said;

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = 0;
  bool ended_ = false;
};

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
  TPoster stopped(DatabasePath(), LockFolder, 30, "hold");
  stopped.ReadUntil([&] { return stopped.Said.find('H') != std::string::npos; }, Minute);
  ASSERT_NE(stopped.Said.find('H'), std::string::npos) << stopped.Said;
  stopped.Signal(SIGSTOP);
  const auto started = Clock::now();
  TPoster later(DatabasePath(), LockFolder, 3, "1");
  later.ReadUntil([&] { return later.Ended(); }, Minute);
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
  if (later.Succeeded()) {
    std::fprintf(stderr, "Note: this engine opened the database beside a stopped program.\n");
  } else {
    ASSERT_TRUE(later.EndedInWords()) << later.Said;
    EXPECT_NE(later.Said.find("did not open within 3 seconds"), std::string::npos) << later.Said;
    EXPECT_NE(later.Said.find("Close every program that uses this database"), std::string::npos) << later.Said;
    EXPECT_NE(later.Said.find("database server"), std::string::npos) << later.Said;
  }
}

// Killed while both post, a program collected at once by its parent lets the
// engine free its locks and the other goes on; one left uncollected (its
// parent does not wait for it, or has gone) holds them for ever, and the
// other ends in words instead of waiting with it. Every posting is a pair of
// rows committed whole, so nothing half-written may be found afterwards.
TEST_F(StoppedProgramTest, AProgramKilledBesideAnotherLeavesItGoingOnOrEndingInWordsWithinAMinute) {
  struct TCase {
    const char* name;
    bool collected;
  };
  size_t reported = 0;
  std::vector<pid_t> others;
  for (const TCase& row : {TCase{"killed and collected", true}, TCase{"killed, left uncollected", false}}) {
    SCOPED_TRACE(row.name);
    TPoster killed(DatabasePath(), LockFolder, 30, "0");
    TPoster other(DatabasePath(), LockFolder, 30, "0");
    killed.ReadUntil([&] { return killed.Posted() >= 20; }, Minute);
    other.ReadUntil([&] { return other.Posted() >= 20; }, Minute);
    ASSERT_GE(killed.Posted(), 20u) << killed.Said;
    ASSERT_GE(other.Posted(), 20u) << other.Said;
    killed.Signal(SIGKILL);
    if (row.collected) killed.Collect();
    const size_t before = other.Posted();
    const auto killedAt = Clock::now();
    other.ReadUntil([&] { return other.Ended() || other.Posted() >= before + 50; }, Minute);
    EXPECT_LT(Clock::now() - killedAt, Minute);
    if (row.collected) {
      EXPECT_GE(other.Posted(), before + 50) << other.Said.substr(other.Said.find_last_of('.') + 1);
    } else {
      ASSERT_TRUE(other.Ended()) << "still waiting after a minute";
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

}  // namespace
}  // namespace db
