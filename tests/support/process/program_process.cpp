/*
 * Runs a program over two pipes and collects it exactly once. The constructor forks and leaves the
 * test one end of each pipe; whatever is read gathers in FSaid, from which Char, Line and Rest
 * take their share, so they can be mixed freely. ReadMore is the one place that reads the pipe and
 * notes its end. FCollected guards the process id: once waitpid has taken the status, the system
 * may give the id to another process.
 */
#include "program_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// The pointers lead into the strings of `words`, which must outlive the result and stay unchanged
// until execve.
std::vector<char*> NullTerminated(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

TProgramProcess::TProgramProcess(const std::string& program, const std::vector<std::string>& arguments,
                                 const TVariables& variables, bool ownGroup) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    bool replaced = false;
    // The "=" belongs to the comparison: a variable named PATH must not drop an inherited
    // PATH_EXTRA=1.
    for (const auto& [name, value] : variables) replaced = replaced || text.starts_with(name + "=");
    if (!replaced) environment.push_back(text);
  }
  for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
  // Made before the fork: the child only calls what is safe there.
  const std::vector<char*> argv = NullTerminated(words);
  const std::vector<char*> envp = NullTerminated(environment);
  int input[2], output[2];
  // On this early return FPid stays 0 and both descriptors -1, so writing fails, reading ends at
  // once and Wait answers 0.
  if (pipe(input) != 0) return;
  if (pipe(output) != 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  FPid = fork();
  if (FPid == 0) {
    if (ownGroup) setpgid(0, 0);
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    // Also closes the child's copies of the pipe ends. If it kept the writing end of its own
    // input, it would never see that input end.
    close_range(STDERR_FILENO + 1, ~0U, 0);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails; the test then sees exit status 127. _exit skips the exit
    // handlers and buffers copied from the test.
    _exit(127);
  }
  close(input[0]);
  // While the test held this writing end too, reading the output would never reach its end.
  close(output[1]);
  // Both sides set the group, so that it stands whichever runs first.
  if (FPid > 0 && ownGroup) setpgid(FPid, FPid);
  if (FPid < 0) {
    FPid = 0;
    close(input[1]);
    close(output[0]);
    return;
  }
  FIn = input[1];
  FOut = output[0];
}

TProgramProcess::~TProgramProcess() {
  EndInput();
  // Closed before waiting: a program blocked on a full output pipe then fails in its write instead
  // of holding up Wait for ever.
  if (FOut >= 0) close(FOut);
  FOut = -1;
  Wait();
}

bool TProgramProcess::Write(const std::string& text) {
  if (FIn < 0) return false;
  // A pipe may take only part of the text, so the loop goes on from what was written.
  for (size_t written = 0; written < text.size();) {
    const ssize_t n = write(FIn, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

void TProgramProcess::EndInput() {
  if (FIn < 0) return;
  close(FIn);
  FIn = -1;
}

bool TProgramProcess::OutputEnded() const {
  return FOut < 0 || FOutEnded;
}

bool TProgramProcess::ReadMore(int timeoutMs) {
  if (OutputEnded()) return false;
  pollfd ready{FOut, POLLIN, 0};
  int polled;
  while ((polled = poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR) {
  }
  if (polled < 0) FOutEnded = true;
  // A time limit that passed (0) leaves the output open for later reads; only an error or the end
  // of the file closes it for good.
  if (polled <= 0) return false;
  char buffer[512];
  ssize_t n;
  while ((n = read(FOut, buffer, sizeof buffer)) < 0 && errno == EINTR) {
  }
  if (n <= 0) {
    FOutEnded = true;
    return false;
  }
  FSaid.append(buffer, static_cast<size_t>(n));
  return true;
}

std::optional<char> TProgramProcess::Char() {
  while (FSaid.empty()) {
    if (OutputEnded()) return std::nullopt;
    ReadMore(-1);
  }
  const char said = FSaid.front();
  FSaid.erase(0, 1);
  return said;
}

std::string TProgramProcess::Line(std::optional<std::chrono::milliseconds> limit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + limit.value_or(std::chrono::milliseconds(0));
  for (;;) {
    if (const size_t end = FSaid.find('\n'); end != std::string::npos) {
      std::string line = FSaid.substr(0, end);
      FSaid.erase(0, end + 1);
      return line;
    }
    // The last line may lack its newline: "ab\ncd" gives "ab", then "cd", then empty texts.
    if (OutputEnded()) return std::exchange(FSaid, {});
    int timeoutMs = -1;
    if (limit) {
      // Rounded up, so that 0.4 ms left waits 1 ms rather than polling with 0. When the limit
      // passes, a half line stays in FSaid for the next call.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return {};
      timeoutMs = static_cast<int>(left.count());
    }
    ReadMore(timeoutMs);
  }
}

std::string TProgramProcess::Rest() {
  EndInput();
  while (!OutputEnded()) ReadMore(-1);
  return std::exchange(FSaid, {});
}

// Does not read the output. A program that writes more than the pipe holds needs Rest first, or
// both sides wait for each other.
int TProgramProcess::Wait() {
  EndInput();
  if (FPid > 0 && !FCollected) {
    while (waitpid(FPid, &FStatus, 0) < 0 && errno == EINTR) {
    }
    FCollected = true;
  }
  return FStatus;
}

bool TProgramProcess::Ended() {
  // With WNOHANG waitpid answers 0 while the program still runs, so only its own id counts as
  // ended.
  if (FPid > 0 && !FCollected && waitpid(FPid, &FStatus, WNOHANG) == FPid) FCollected = true;
  return FPid <= 0 || FCollected;
}

void TProgramProcess::Kill() {
  // Signals the program alone, not its group, and never an id already collected.
  if (FPid > 0 && !FCollected) kill(FPid, SIGKILL);
  Wait();
}
