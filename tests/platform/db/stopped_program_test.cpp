// A program that opens an embedded database held by another program that
// does not answer (here: stopped inside its transaction) opens it or says
// why and what to do, never waiting for ever. The programs share a lock
// folder of the test's own, as one user's programs share theirs.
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
  void Signal(int signal) { kill(pid_, signal); }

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

}  // namespace
}  // namespace db
