// A db_poster run by a test or a benchmark: its output read as it comes,
// its end seen, killed or collected on demand.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace db::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One db_poster (helper/poster.cpp) in a lock folder given, killed when it goes.
class TPoster {
 public:
  TPoster(const std::string& program, const std::string& database, const fs::path& lockFolder, int openWait,
          const std::string& mode) {
    std::vector<std::string> words{program, database, std::to_string(openWait), mode};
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
    // An ended program's last words may still wait in the pipe.
    if (ended_) {
      char buffer[512];
      pollfd ready{out_, POLLIN, 0};
      while (poll(&ready, 1, 0) > 0) {
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) break;
        Said.append(buffer, static_cast<size_t>(n));
      }
    }
  }
  bool Ended() const { return ended_; }
  bool EndedInWords() const {
    return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 1 && Said.find('E') != std::string::npos;
  }
  bool Succeeded() const { return ended_ && WIFEXITED(status_) && WEXITSTATUS(status_) == 0; }
  int ExitCode() const { return ended_ && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }
  // Only a program not yet collected: a collected one's number may already
  // be another process's (the test server's, on a busy computer).
  void Signal(int signal) {
    if (pid_ > 0 && !ended_) kill(pid_, signal);
  }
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

}  // namespace db::testing
