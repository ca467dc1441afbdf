/*
 * Starts other programs from argument vectors and turns failures into error numbers or
 * EQorFileError. Spawn is the one place where a process is started; SpawnDetached hands the child
 * to a background thread, while RunAndWait polls it first and hands it over only when time runs
 * out. The document and address functions go through SpawnOpener, so their success means that the
 * opener started, not that it showed anything.
 */
#include "foundation/services/files/shell_open.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/files/system_info.h"
#include "ground/values/qor_strings.h"

extern char** environ;

namespace {

constexpr const char* DesktopOpener = "xdg-open";

// Starts the desktop's opener on Target; answers 0 or the errno of the failure.
// A name that begins with "-" would read as an option of the opener.
int SpawnOpener(const std::string& target) {
  return SpawnDetached({DesktopOpener, target.starts_with('-') ? "./" + target : target});
}

// The shell's error messages by kind of failure.
[[noreturn]] void RaiseOpenError(int error, const std::string& file) {
  // This text stands for each error number without a case below, including the 0 that Open passes
  // on purpose.
  const char* message = "There is not an editor or viewer for this file type.  File: %s";
  switch (error) {
    case ENOMEM:
      message = "There is not enough memory to show this file.  File: %s";
      break;
    case ENOENT:
      message = "The file could not be found. File not found error from windows.  File: %s";
      break;
    case ENOTDIR:
      message = "The file could not be found. Path not found error from windows.  File: %s";
      break;
    case EACCES:
    case EPERM:
      message = "The file could not be opened. There was a sharing or network-protection error.  File: %s";
      break;
  }
  throw EQorFileError(foundation_text::FormatText(message, file.c_str()));
}

}  // namespace

namespace {

// Starts the program; answers 0 with its process id, or the errno.
int Spawn(const std::vector<std::string>& arguments, pid_t& pid) {
  if (arguments.empty()) return EINVAL;
  std::vector<char*> argv;
  // The pointers borrow the strings' own buffers, so arguments must stay unchanged until the spawn
  // call returns. The cast only suits the C signature.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // A bare name such as "xdg-open" is looked up on PATH; "./tool" or "/usr/bin/tool" is used as it
  // stands.
  const bool searchPath = arguments[0].find('/') == std::string::npos;
  return searchPath ? posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)
                    : posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
}

// An ended child stays a zombie until someone waits for it. The detached thread does that without
// holding up the caller, and takes pid by copy because it outlives this call. A wait broken off by
// a signal is repeated.
void ReapInBackground(pid_t pid) {
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

int SpawnDetached(const std::vector<std::string>& arguments) {
  pid_t pid = 0;
  const int result = Spawn(arguments, pid);
  if (result != 0) return result;
  ReapInBackground(pid);
  return 0;
}

std::vector<std::string> FirstInstalledProgram(const std::vector<std::vector<std::string>>& candidates) {
  const char* path = std::getenv("PATH");
  std::vector<std::string> folders;
  // An empty entry would mean the current folder: it is not searched.
  for (std::string rest = path ? path : ""; !rest.empty();) {
    // Cuts one folder off the front in each round: "/usr/bin::/bin" gives "/usr/bin" and "/bin".
    // Without a further colon rest becomes empty and the loop ends.
    const size_t colon = rest.find(':');
    const std::string folder = rest.substr(0, colon);
    if (!folder.empty()) folders.push_back(folder);
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
  }
  for (const std::vector<std::string>& candidate : candidates) {
    // A name with a "/" would not be a lookup in the PATH folders, so such a candidate is passed
    // over.
    if (candidate.empty() || candidate[0].find('/') != std::string::npos) continue;
    for (const std::string& folder : folders) {
      const std::string program = (std::filesystem::path(folder) / candidate[0]).string();
      struct stat status {};
      // Folders can carry the execute bit too, hence the test for a regular file. stat follows
      // links, so a link to a program counts.
      if (stat(program.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || access(program.c_str(), X_OK) != 0)
        continue;
      std::vector<std::string> found = candidate;
      found[0] = program;
      return found;
    }
  }
  // Candidates are the outer loop, so an earlier candidate in the last folder wins over a later
  // one in the first.
  return {};
}

// The sign tells the failures apart: a positive answer is an errno from starting, a negative one
// comes from the program's end.
int RunAndWait(const std::vector<std::string>& arguments, int seconds) {
  pid_t pid = 0;
  const int result = Spawn(arguments, pid);
  if (result != 0) return result;
  // The steady clock keeps the wait the same length when the system time is changed.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) {
      // Exit status 3 answers -3; an end by signal 9 answers -(128 + 9) = -137.
      if (WIFEXITED(status)) return -WEXITSTATUS(status);
      return WIFSIGNALED(status) ? -(128 + WTERMSIG(status)) : 0;
    }
    // The child can no longer be waited for, so its status is unknown and the answer is 0. An
    // interrupted call goes on to the time check and tries again.
    if (ended < 0 && errno != EINTR) return 0;
    // Checked after waitpid, so even with 0 seconds the child is looked at once.
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ReapInBackground(pid);
  return 0;
}

bool ShellOpen(const std::string& fileName) {
  return SpawnOpener(fileName) == 0;
}

void URLExecute(const std::string& target) {
  const int error = SpawnOpener(target);
  if (error != 0) {
    // The spawn functions return their error instead of setting errno, so it is stored there
    // before the message is built.
    errno = error;
    RaiseUnableToLaunchBrowser();
  }
}

void RaiseUnableToLaunchBrowser() {
  throw EQorFileError(
      foundation_text::FormatText("Unable to start your web browser. \r%s", LastErrorMessage().c_str()));
}

void TQorShellExecute::Open(const std::string& document) {
  if (!PathExists(document)) {
    const std::string folder = ExtractFilePath(document);
    // Tells a missing file from a missing folder. A name without a folder part counts as a missing
    // file.
    RaiseOpenError(folder.empty() || DirectoryExists(folder) ? ENOENT : ENOTDIR, document);
  }
  const int error = SpawnOpener(document);
  // Except for lack of memory, an error here concerns the opener, not the document. Passing ENOENT
  // on would claim that the document is missing, so 0 selects the general message.
  if (error != 0) RaiseOpenError(error == ENOMEM ? ENOMEM : 0, document);
}

void TQorShellExecute::Open(const std::string& program, const std::string& parameters) {
  std::vector<std::string> arguments{program};
  TStringList words;
  Split(parameters, " ", words);
  // Each word becomes an argument of its own, and with no shell between, wildcards and variables
  // reach the program unexpanded.
  for (int i = 0; i < words.Count(); ++i) arguments.push_back(words[i]);
  const int error = SpawnDetached(arguments);
  if (error != 0) RaiseOpenError(error, program);
}
