#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace db {

// The embedded engine counts a program on the same database as alive while
// its process exists, and a killed program whose parent has not yet
// collected it still exists (a zombie): every program on the database then
// waits in the engine on its locks until it is collected, which on some
// systems is never; a stopped program (SIGSTOP, a debugger) holds them while
// it stays stopped. The engine watch looks at each engine call on a
// database on this computer that has not returned for a while; when the
// database's lock table names a program that has ended without being
// collected or is stopped, and the waiting thread has done no work for a
// while, the program says so in words, naming it, and ends at once. The
// same holds for a program killed while it held the engine's lock table,
// collected or not: the engine never lets go of that table by itself. Its transaction is never
// committed, so nothing half-written is kept.

// How long a call waits before the watch looks at the lock table, and how
// long a dead program and an idle thread must be seen before the verdict:
// with the looks every two seconds, within the 30 seconds an open waits.
struct TEngineWatchTimes {
  std::chrono::seconds StuckAfter{18};
  std::chrono::seconds DeadFor{10};
};
void SetEngineWatchTimes(const TEngineWatchTimes& times);

// Called on the watch's own thread with the words for the user; the
// process ends with EngineStuckExitCode as soon as it returns. The default
// writes the words to the standard error.
using EngineStuckHandler = std::function<void(const std::string& text)>;
void SetEngineStuckHandler(EngineStuckHandler handler);
constexpr int EngineStuckExitCode = 3;

std::string EngineStuckText(const std::string& database, std::chrono::seconds waited, const std::vector<int>& dead);

// The words for a call held for good by programs that ended while they held
// the engine's lock table: the engine's own check for ended programs cannot
// run until every program on the database has ended, collected or not.
std::string EngineLockTableHeldText(const std::string& database, std::chrono::seconds waited,
                                    const std::vector<int>& ended);

// The words for a call held by programs on this computer that are stopped
// (each "PID (NAME) of user LOGIN"): they hold their locks until they go on.
std::string EngineHeldByStoppedText(const std::string& database, std::chrono::seconds waited,
                                    const std::vector<std::string>& stopped);

// The words for an open of `database` given up after `waited`: they name
// the programs on this computer that hold its locks and do not answer
// (stopped, or ended uncollected), as its lock table shows them now.
std::string OpenHeldText(const std::string& database, std::chrono::seconds waited);
// The same with HeldBy, the words of OpenHeldByText read before.
std::string OpenHeldText(const std::string& database, std::chrono::seconds waited, const std::string& heldBy);

// What holds `database` so that an open of it was given up: the programs
// on this computer that hold its locks and do not answer, in words that
// follow "The database ... did not open: ".
std::string OpenHeldByText(const std::string& database);

// The process ids of the lock owners in the output of "fb_lock_print -o".
std::vector<int> LockOwnerProcesses(std::string_view lockPrint);

// Whether the text of /proc/PID/stat is that of a process that has ended
// and waits to be collected by its parent.
bool EndedUncollected(std::string_view procStat);

// Whether the text of /proc/PID/stat is that of a stopped process (a signal
// or a debugger stopped it): it answers no other program until it goes on.
bool StoppedProcess(std::string_view procStat);

// A lock owner of the database at one look: its process, and whether it has
// ended without being collected or is stopped.
struct TLockOwner {
  int Pid = 0;
  bool Ended = false;
};

// Judges one engine call that has not returned. Each look gives the time,
// the processor time the calling thread has used so far, and the lock
// owners of its database; the verdict names the dead programs once they
// have been dead for DeadFor and the thread has used almost no processor
// time since they were first seen (a long report keeps its thread busy).
class TStuckCallJudge {
 public:
  using Clock = std::chrono::steady_clock;
  explicit TStuckCallJudge(std::chrono::seconds deadFor) : deadFor_(deadFor) {}
  std::optional<std::vector<int>> Look(Clock::time_point now, std::chrono::duration<double> threadCpu,
                                       const std::vector<TLockOwner>& owners);

 private:
  std::chrono::seconds deadFor_;
  std::set<int> dead_;
  Clock::time_point since_{};
  std::chrono::duration<double> cpuSince_{0};
};

namespace detail {

struct DatabaseImpl;

// The file of a database the embedded engine opens, as the watch follows
// it; null for a database reached through a server.
std::shared_ptr<const std::string> WatchedFile(const std::string& databaseName);

// Marks the calling thread as inside the engine on the database while it
// lives; nested calls count as the outermost one.
class EngineCall {
 public:
  explicit EngineCall(const DatabaseImpl& database);
  // A call on the file WatchedFile gave (none: not watched).
  explicit EngineCall(std::shared_ptr<const std::string> watchedFile);
  ~EngineCall();
  EngineCall(const EngineCall&) = delete;
  EngineCall& operator=(const EngineCall&) = delete;

 private:
  bool watched_ = false;
};

}  // namespace detail

}  // namespace db
