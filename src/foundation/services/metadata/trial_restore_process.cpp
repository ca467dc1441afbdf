/*
 * Restores a backup to a trial path in a separate process and tells from how that process ends
 * whether the backup is sound. RunTrialRestore starts the child through TChild, sends it the
 * log-in by its standard input, then watches its output, the growing trial file and the free disk
 * room until it ends or has to be killed. TrialRestoreMain is the child's side: it restores, opens
 * the result and answers by exit code. The two sides share a line format, "- " for progress and "!
 * " for the reason of a failure, so both must change together.
 */
#include "foundation/services/metadata/trial_restore_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <vector>

#include "foundation/services/files/disk_room.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staging_folder.h"
#include "foundation/services/metadata/backup_restore.h"
#include "foundation/services/metadata/metadata_places.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Seconds without a sign of life before a run is killed. The watching loop reads it on each turn,
// so a new value also reaches a run already under way.
std::atomic<int> StallLimit{60};
// A disk with less than this free is full for the engine.
constexpr int64_t FullDiskRoom = 256 * 1024;
// How long a run may go on with its disk full before it is ended: time to
// end by itself with the engine's own error.
constexpr auto FullDiskGrace = std::chrono::seconds(5);

// The link in /proc gives this program's own folder whatever the working directory is; an
// unreadable link gives an empty string.
std::string ProgramBesideThisOne() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : (self.parent_path() / "qv-trial-restore").string();
}

// The pointers lead into the strings of Words, so Words must outlive the result and stay
// unchanged. The null at the end is what execve stops at.
std::vector<char*> Pointers(std::vector<std::string>& words) {
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  return pointers;
}

// This process's environment, the engine's lock folder replaced.
std::vector<std::string> ChildEnvironment(const std::string& lockFolder) {
  std::vector<std::string> variables;
  // The 14 is the length of "FIREBIRD_LOCK=". An inherited setting is left out, since with two
  // entries of one name it would be uncertain which one the child's engine takes.
  for (char** variable = environ; *variable != nullptr; ++variable)
    if (std::strncmp(*variable, "FIREBIRD_LOCK=", 14) != 0) variables.emplace_back(*variable);
  variables.push_back("FIREBIRD_LOCK=" + lockFolder);
  return variables;
}

// A file that is not there yet counts as 0 bytes, so its first appearance with content is already
// growth to the watching loop.
int64_t FileSize(const std::string& path) {
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

// The child process, ended and reaped when the object goes.
class TChild {
 public:
  // The words and the environment are built before the fork: in a child forked from a program with
  // several threads, another thread may have held the allocator's lock, and allocating there could
  // hang.
  TChild(const std::string& program, std::vector<std::string> arguments, const std::string& lockFolder) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = ChildEnvironment(lockFolder);
    const std::vector<char*> argv = Pointers(words);
    const std::vector<char*> envp = Pointers(environment);
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) throw ETrialRestoreFailed("The trial restore could not be started.");
    if (pipe2(output, O_CLOEXEC) != 0) {
      close(input[0]);
      close(input[1]);
      throw ETrialRestoreFailed("The trial restore could not be started.");
    }
    // Taken before the fork so that the child can compare. If the parent dies before the child has
    // asked for its death signal, that signal never comes; the changed parent id then makes the
    // child leave with 126.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // It ends with the program that started it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(126);
      // The copies dup2 makes do not carry O_CLOEXEC, so these three stay open through execve
      // while the pipe's own descriptors close.
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      dup2(output[1], STDERR_FILENO);
      // Files its parent's other threads have open stay theirs.
      close_range(STDERR_FILENO + 1, ~0U, 0);
      execve(argv[0], argv.data(), envp.data());
      // Reached only when execve fails. RunTrialRestore reads 127 as "could not be started". _exit
      // skips the exit handlers and buffers copied from the parent.
      _exit(127);
    }
    // The parent must give up the child's ends: while it held output[1] itself, Read would never
    // see the end of the output.
    close(input[0]);
    close(output[1]);
    in_ = input[1];
    out_ = output[0];
    if (pid_ < 0) {
      // The destructor does not run for an object whose constructor throws, so the pipes are
      // closed here.
      Close();
      throw ETrialRestoreFailed("The trial restore could not be started: " + std::string(std::strerror(errno)) + ".");
    }
  }
  ~TChild() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
    }
    Close();
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  void Send(const std::string& text) {
    // Writing to a child that has already gone would raise SIGPIPE and end this whole program;
    // ignored, it only makes the write fail. Closing the pipe afterwards gives the child its end
    // of input, so Send works once per child.
    const ::sighandler_t previous = signal(SIGPIPE, SIG_IGN);
    ssize_t ignored = write(in_, text.data(), text.size());
    (void)ignored;
    signal(SIGPIPE, previous);
    close(in_);
    in_ = -1;
  }

  // Output that came within the wait; false at its end.
  bool Read(std::string& said, int waitMilliseconds) {
    pollfd ready{out_, POLLIN, 0};
    // A wait that passes without output also answers true, so the caller tells new output by the
    // length of Said, not by the result.
    if (poll(&ready, 1, waitMilliseconds) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    said.append(buffer, static_cast<size_t>(n));
    return true;
  }

  bool Ended() {
    // Once reaped, the process id may be given to another process, so reaped_ keeps waitpid and
    // the destructor's kill from using it again. Status means something only after this answers
    // true or after Kill.
    if (!reaped_ && waitpid(pid_, &status_, WNOHANG) == pid_) reaped_ = true;
    return reaped_;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    reaped_ = true;
  }
  int Status() const { return status_; }

 private:
  void Close() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    in_ = out_ = -1;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int status_ = 0;
  bool reaped_ = false;
};

// The lines of the child's output that begin with Mark, without it.
std::string Lines(const std::string& said, const std::string& mark) {
  std::string lines;
  size_t start = 0;
  while (start < said.size()) {
    size_t end = said.find('\n', start);
    if (end == std::string::npos) end = said.size();
    const std::string line = said.substr(start, end - start);
    if (line.compare(0, mark.size(), mark) == 0) lines += (lines.empty() ? "" : "\n") + line.substr(mark.size());
    start = end + 1;
  }
  return lines;
}

// Steps back from the end one line break at a time. For "a\nb\nc" and a count of 2, start goes
// from 5 to 3 to 1, and the text after it is "b\nc"; with fewer lines than Count it reaches 0 and
// all are given.
std::string LastLines(const std::string& said, size_t count) {
  std::string text = Lines(said, "- ");
  size_t start = text.size();
  for (size_t found = 0; found < count && start > 0; ++found) {
    const size_t previous = text.rfind('\n', start - 1);
    start = previous == std::string::npos ? 0 : previous;
  }
  return text.substr(start == 0 ? 0 : start + 1);
}

std::string NoRoomText(const TTrialRestoreRequest& request) {
  const std::string folder = fs::path(request.TrialPath).parent_path().string();
  return "The disk of " + folder + " ran out of room for the restored database" +
         (request.ExpectedSize > 0 ? " (about " + MegabytesText(RoomForDatabaseCopy(request.ExpectedSize)) + ")"
                                   : std::string()) +
         ".";
}

}  // namespace

void SetTrialRestoreStallLimit(int seconds) {
  StallLimit = seconds;
}

std::string TrialRestoreProgram() {
  const std::string beside = ProgramBesideThisOne();
  if (!beside.empty() && access(beside.c_str(), X_OK) == 0) return beside;
#ifdef TAX_TRIAL_RESTORE_BUILD_PATH
  return TAX_TRIAL_RESTORE_BUILD_PATH;
#else
  // Given even though it cannot be run, so that RunTrialRestore can name the missing program in
  // its error.
  return beside;
#endif
}

// Returns only when the child ended by itself with exit code 0; otherwise it throws
// ETrialRestoreNoRoom or ETrialRestoreFailed. It does not itself remove what the child left at
// TrialPath.
void RunTrialRestore(const TTrialRestoreRequest& request) {
  const std::string program = TrialRestoreProgram();
  if (access(program.c_str(), X_OK) != 0)
    throw ETrialRestoreFailed("The program " + program + ", which checks a restore, is missing.");
  // The child's engine keeps its lock memory apart from this process's: a
  // child ended inside the engine cannot leave this one waiting on it.
  TStagingFolder lockFolder(WindowsTempDirectory());
  // Declared after lockFolder so that it goes first: the child is dead and reaped before the
  // folder its engine uses is given up, also when an exception leaves this function.
  TChild child(program, {request.BackupFile, request.TrialPath}, lockFolder.Path());
  child.Send(request.UserName + "\n" + request.Password + "\n");

  const std::string folder = fs::path(request.TrialPath).parent_path().string();
  std::string said;
  int64_t size = 0;
  size_t saidBefore = 0;
  auto lastSign = Clock::now();
  std::optional<Clock::time_point> fullSince;
  enum class TEnd { Ran, DiskFull, Stalled } end = TEnd::Ran;
  bool open = true;
  while (!child.Ended()) {
    if (open) {
      // This wait of at most 200 ms also sets the pace of the looks at file size, free room and
      // time limits below.
      open = child.Read(said, 200);
    } else {
      usleep(10 * 1000);  // the output closed: the process is ending
    }
    const int64_t now = FileSize(request.TrialPath);
    // Either a changed file size or new output counts as life, since a restore can work for long
    // stretches showing only one of them.
    if (now != size || said.size() != saidBefore) lastSign = Clock::now();
    // Held to 99 because the file can outgrow the expected size before the child is done: 50 MB of
    // an expected 200 MB gives 25, 210 MB still gives 99.
    if (now != size && request.Progress && request.ExpectedSize > 0)
      request.Progress(static_cast<int>(std::min<int64_t>(99, now * 100 / request.ExpectedSize)));
    size = now;
    saidBefore = said.size();
    const int64_t free = FreeRoom(folder);
    // A negative answer is not taken as a full disk. One look that finds room again clears
    // fullSince, so the grace period counts only an unbroken shortage.
    if (free >= 0 && free < FullDiskRoom) {
      if (!fullSince) fullSince = Clock::now();
      if (Clock::now() - *fullSince > FullDiskGrace) {
        end = TEnd::DiskFull;
        child.Kill();
        break;
      }
    } else {
      fullSince.reset();
    }
    if (Clock::now() - lastSign > std::chrono::seconds(StallLimit.load())) {
      end = TEnd::Stalled;
      child.Kill();
      break;
    }
  }
  while (open && child.Read(said, 0) && said.size() != saidBefore) saidBefore = said.size();

  const int status = child.Status();
  if (end == TEnd::Ran && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  // fullSince still set means the disk was full at the last look, so a child that gave up by
  // itself within the grace period is reported as out of room too, with its own error added.
  const bool diskFull = end == TEnd::DiskFull || fullSince.has_value();
  std::string reason;
  if (end == TEnd::Stalled) {
    reason =
        "The trial restore made no progress for " + std::to_string(StallLimit.load()) + " seconds and was stopped.";
  } else if (WIFSIGNALED(status) && end == TEnd::Ran) {
    reason = "The trial restore ended unexpectedly (" + std::string(strsignal(WTERMSIG(status))) + ").";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    reason = "The program " + program + ", which checks a restore, could not be started.";
  } else if (end == TEnd::Ran) {
    reason = Lines(said, "! ");
  }
  if (diskFull) {
    const std::string room = NoRoomText(request);
    throw ETrialRestoreNoRoom(reason.empty() ? room : room + "\n" + reason);
  }
  // The engine out of room elsewhere: its temporary folder, where it sorts
  // the keys of the indexes it builds, or the trial's disk between looks.
  if (IsOutOfRoomText(reason)) {
    const bool sorting = reason.find("free disk space exhausted") != std::string::npos;
    const std::string place = sorting ? WindowsTempDirectory() : folder;
    throw ETrialRestoreNoRoom(
        ::NoRoomText(place, sorting ? "the engine's sorting while it restores the backup" : "the restored database",
                     RoomForDatabaseCopy(request.ExpectedSize), FreeRoom(place)) +
        "\n" + reason);
  }
  // Left for a child that failed without any "! " line; its last five progress lines are then the
  // only clue.
  if (reason.empty()) reason = "The trial restore failed. Its last lines:\n" + LastLines(said, 5);
  throw ETrialRestoreFailed(reason);
}

int TrialRestoreMain(int argc, char** argv) {
  if (argc != 3) {
    std::cout << "! Usage: qv-trial-restore BACKUP TRIAL" << std::endl;
    return 2;
  }
  std::string user;
  std::string password;
  std::getline(std::cin, user);
  std::getline(std::cin, password);
  const auto say = [](const std::string& mark, const std::string& text) {
    // Marks every line of a text of several lines, as the parent picks lines by their mark: "a\nb"
    // with "! " goes out as "! a" and "! b". The flush matters because output to a pipe is
    // buffered, and the parent takes new output as a sign of life.
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::cout << mark << text.substr(start, end - start) << '\n';
      start = end + 1;
    }
    std::cout.flush();
  };
  try {
    TQorBackupRestore runner;
    runner.ServerName.clear();
    runner.DatabasePath = argv[2];
    runner.UserName = user.empty() ? "SYSDBA" : user;
    runner.Password = password;
    runner.BackupFile = argv[1];
    runner.Verbose = [&](const std::string& line) { say("- ", line); };
    runner.RestoreDB();
    db::Database database;
    database.SetDatabaseName(argv[2]);
    database.SetParam("user_name", user.empty() ? "SYSDBA" : user);
    if (!password.empty()) database.SetParam("password", password);
    database.Connect();
    {
      // A restore that raised no error must still give a database that opens and can be read. The
      // system tables are listed here as well, so a database without tables of its own passes. The
      // inner block ends the statement before the database disconnects.
      db::Statement query(database, "select count(*) from RDB$RELATIONS");
      query.Execute();
      if (query.Fields(0).AsInteger() <= 0) throw std::runtime_error("The restored database has no catalogue.");
      query.Close();
    }
    database.Disconnect();
  } catch (const TQorBackupRestoreException& error) {
    say("! ", error.DetailText());
    return 1;
  } catch (const std::exception& error) {
    say("! ", error.what());
    return 1;
  }
  return 0;
}
