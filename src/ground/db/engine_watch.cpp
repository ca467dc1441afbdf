#include "ground/db/engine_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "ground/db/database_location.h"
#include "ground/db/detail/database_impl.h"

extern char** environ;

namespace db {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto LookEvery = std::chrono::seconds(2);
constexpr auto LockPrintLimit = std::chrono::seconds(10);
// A thread that used more of the time than this works: it is not held.
constexpr double BusyShare = 0.1;

// One thread that has called the engine: the database of its call in
// progress (null outside one) and since when.
struct ThreadSlot {
  std::mutex mutex;
  std::shared_ptr<const std::string> file;
  Clock::time_point since;
  pid_t tid = 0;
  int depth = 0;  // touched by its own thread only
};

struct WatchState {
  std::mutex mutex;
  std::vector<ThreadSlot*> slots;
  TEngineWatchTimes times;
  EngineStuckHandler handler;
  std::once_flag started;
};

// Never destroyed: the watch's thread runs until the process ends.
WatchState& State() {
  static auto* state = new WatchState;
  return *state;
}

struct SlotHolder {
  ThreadSlot slot;
  SlotHolder() {
    slot.tid = gettid();
    std::lock_guard lock(State().mutex);
    State().slots.push_back(&slot);
  }
  ~SlotHolder() {
    std::lock_guard lock(State().mutex);
    std::erase(State().slots, &slot);
  }
  SlotHolder(const SlotHolder&) = delete;
  SlotHolder& operator=(const SlotHolder&) = delete;
};

ThreadSlot& ThisThreadSlot() {
  thread_local SlotHolder holder;
  return holder.slot;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// The fields of a /proc stat text after the command's name, which may hold
// blanks and parentheses of its own.
std::string_view FieldsAfterName(std::string_view procStat) {
  const size_t close = procStat.rfind(')');
  if (close == std::string_view::npos) return {};
  std::string_view rest = procStat.substr(close + 1);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  return rest;
}

std::chrono::duration<double> ThreadCpu(pid_t tid) {
  std::istringstream fields(
      std::string(FieldsAfterName(ReadWhole("/proc/self/task/" + std::to_string(tid) + "/stat"))));
  // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
  std::string field;
  double ticks = 0;
  for (int index = 0; index < 13 && fields >> field; ++index)
    if (index >= 11) ticks += std::strtod(field.c_str(), nullptr);
  return std::chrono::duration<double>(ticks / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

// "fb_lock_print -o -d FILE" of the engine's lock folder; empty when the
// tool is missing, fails or does not end within its limit.
std::string LockPrint(const std::string& file) {
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
  std::string tool = "fb_lock_print", owners = "-o", database = "-d", path = file;
  char* argv[] = {tool.data(), owners.data(), database.data(), path.data(), nullptr};
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, tool.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  std::string text;
  if (spawned == 0) {
    const auto deadline = Clock::now() + LockPrintLimit;
    for (;;) {
      pollfd ready{output[0], POLLIN, 0};
      if (Clock::now() >= deadline) {
        kill(child, SIGKILL);
        text.clear();
        break;
      }
      if (poll(&ready, 1, 200) <= 0) continue;
      char buffer[4096];
      const ssize_t got = read(output[0], buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<size_t>(got));
    }
    waitpid(child, nullptr, 0);
  }
  close(output[0]);
  return text;
}

// The other processes the lock table names for the database; one collected
// already is left out, as the engine lets go of its locks by itself.
std::vector<TLockOwner> LockOwners(const std::string& file) {
  std::vector<TLockOwner> owners;
  for (int pid : LockOwnerProcesses(LockPrint(file))) {
    if (pid == getpid()) continue;
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    if (stat.empty()) continue;
    owners.push_back({pid, EndedUncollected(stat) || StoppedProcess(stat)});
  }
  return owners;
}

// The engine's lock table keeps a mutex shared by every process on the
// database that is not robust: a program killed while it holds it leaves it
// held for good, and every engine call on the database waits on it without
// end, the engine's own check for ended programs among them. The thread of
// this process `tid` waits on such a mutex when its system call is a futex
// wait for a contended mutex (FUTEX_WAIT for the value 2) on a word of a
// lock table file ("fb_lock_..."); the mutex names its holder's thread
// (glibc's layout: the lock, a count, the owner, a count, the kind).
// Answers that thread when it no longer runs, else 0.
int EndedHolderOfLockTable(pid_t tid) {
  std::istringstream call(ReadWhole("/proc/self/task/" + std::to_string(tid) + "/syscall"));
  long number = -1;
  std::string word, operation, value;
  if (!(call >> number >> word >> operation >> value) || number != SYS_futex) return 0;
  constexpr unsigned long FutexFlags = 128 | 256;  // private, realtime clock
  if ((std::strtoul(operation.c_str(), nullptr, 16) & ~FutexFlags) != 0 ||
      std::strtoul(value.c_str(), nullptr, 16) != 2)
    return 0;
  const unsigned long long address = std::strtoull(word.c_str(), nullptr, 16);
  std::istringstream maps(ReadWhole("/proc/self/maps"));
  std::string lockTable;
  for (std::string line; lockTable.empty() && std::getline(maps, line);) {
    unsigned long long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%llx-%llx", &from, &to) != 2 || address < from || address + sizeof(int[5]) > to)
      continue;
    const size_t slash = line.rfind('/');
    if (slash != std::string::npos && line.compare(slash + 1, 8, "fb_lock_") == 0)
      lockTable = line.substr(line.find('/'));
  }
  if (lockTable.empty()) return 0;
  const int memory = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  if (memory < 0) return 0;
  int mutex[5] = {};
  const bool read = pread(memory, mutex, sizeof mutex, static_cast<off_t>(address)) == sizeof mutex;
  close(memory);
  constexpr int SharedByProcesses = 128;
  const int holder = mutex[2];
  if (!read || mutex[0] == 0 || (mutex[4] & SharedByProcesses) == 0 || holder <= 0 || holder == tid) return 0;
  const std::string stat = ReadWhole("/proc/" + std::to_string(holder) + "/stat");
  if (stat.empty() || EndedUncollected(stat)) return holder;
  // On a busy computer the ended holder's thread number is soon another
  // thread's: one whose program does not map the lock table is not it.
  return ReadWhole("/proc/" + std::to_string(holder) + "/maps").find(lockTable) == std::string::npos ? holder : 0;
}

// The account a process runs as, empty when it cannot be told.
std::string ProcessUser(const std::string& proc) {
  struct stat info {};
  if (stat(proc.c_str(), &info) != 0) return {};
  passwd entry{};
  passwd* found = nullptr;
  char buffer[1024];
  if (getpwuid_r(info.st_uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
    return std::to_string(info.st_uid);
  return found->pw_name;
}

// The programs among `held` that are stopped, each as "PID (NAME) of user
// LOGIN".
std::vector<std::string> StoppedPrograms(const std::vector<int>& held) {
  std::vector<std::string> stopped;
  for (int pid : held) {
    const std::string proc = "/proc/" + std::to_string(pid);
    if (!StoppedProcess(ReadWhole(proc + "/stat"))) continue;
    std::string name = ReadWhole(proc + "/comm");
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
    const std::string user = ProcessUser(proc);
    stopped.push_back(std::to_string(pid) + (name.empty() ? "" : " (" + name + ")") +
                      (user.empty() ? "" : " of user " + user));
  }
  return stopped;
}

[[noreturn]] void SayAndEnd(const std::string& text) {
  EngineStuckHandler handler;
  {
    std::lock_guard lock(State().mutex);
    handler = State().handler;
  }
  try {
    if (handler) {
      handler(text);
    } else {
      std::fprintf(stderr, "%s\n", text.c_str());
    }
  } catch (...) {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  std::fflush(nullptr);
  // Nothing more may run in the engine: the call that waits never commits.
  _exit(EngineStuckExitCode);
}

// The lock table's holder has ended: named by the processes the lock table
// still counts that have ended, collected or not, else by the holder's thread.
[[noreturn]] void ConcludeLockTableHeld(const std::string& file, Clock::duration waited, int holder) {
  std::vector<int> gone;
  for (int pid : LockOwnerProcesses(LockPrint(file))) {
    const std::string stat = ReadWhole("/proc/" + std::to_string(pid) + "/stat");
    if (pid != getpid() && (stat.empty() || EndedUncollected(stat))) gone.push_back(pid);
  }
  if (gone.empty()) gone.push_back(holder);
  SayAndEnd(EngineLockTableHeldText(file, std::chrono::duration_cast<std::chrono::seconds>(waited), gone));
}

[[noreturn]] void Conclude(const std::string& file, Clock::duration waited, const std::vector<int>& dead) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waited);
  const std::vector<std::string> stopped = StoppedPrograms(dead);
  SayAndEnd(stopped.empty() ? EngineStuckText(file, seconds, dead) : EngineHeldByStoppedText(file, seconds, stopped));
}

struct StuckCall {
  pid_t tid;
  Clock::time_point since;
  std::shared_ptr<const std::string> file;
};

std::vector<StuckCall> CallsWaitingSince(Clock::time_point before) {
  std::vector<StuckCall> calls;
  std::lock_guard lock(State().mutex);
  for (ThreadSlot* slot : State().slots) {
    std::lock_guard slotLock(slot->mutex);
    if (slot->file && slot->since <= before) calls.push_back({slot->tid, slot->since, slot->file});
  }
  return calls;
}

void Watch() {
  std::map<std::pair<pid_t, Clock::time_point>, TStuckCallJudge> judges;
  for (;;) {
    std::this_thread::sleep_for(LookEvery);
    TEngineWatchTimes times;
    {
      std::lock_guard lock(State().mutex);
      times = State().times;
    }
    const auto now = Clock::now();
    std::map<std::string, std::vector<TLockOwner>> ownersOf;
    std::map<std::pair<pid_t, Clock::time_point>, TStuckCallJudge> kept;
    for (const StuckCall& call : CallsWaitingSince(now - times.StuckAfter)) {
      const auto key = std::make_pair(call.tid, call.since);
      auto found = judges.find(key);
      TStuckCallJudge judge = found != judges.end() ? found->second : TStuckCallJudge(times.DeadFor);
      auto owners = ownersOf.find(*call.file);
      if (owners == ownersOf.end()) owners = ownersOf.emplace(*call.file, LockOwners(*call.file)).first;
      std::vector<TLockOwner> held = owners->second;
      const int holder = EndedHolderOfLockTable(call.tid);
      if (holder > 0) held.push_back({holder, true});
      if (auto dead = judge.Look(now, ThreadCpu(call.tid), held)) {
        if (holder > 0 && std::find(dead->begin(), dead->end(), holder) != dead->end())
          ConcludeLockTableHeld(*call.file, now - call.since, holder);
        Conclude(*call.file, now - call.since, *dead);
      }
      kept.insert_or_assign(key, judge);
    }
    judges.swap(kept);
  }
}

}  // namespace

void SetEngineWatchTimes(const TEngineWatchTimes& times) {
  std::lock_guard lock(State().mutex);
  State().times = times;
}

void SetEngineStuckHandler(EngineStuckHandler handler) {
  std::lock_guard lock(State().mutex);
  State().handler = std::move(handler);
}

std::string EngineStuckText(const std::string& database, std::chrono::seconds waited, const std::vector<int>& dead) {
  std::string processes;
  for (int pid : dead) processes += (processes.empty() ? "" : ", ") + std::to_string(pid);
  return "The database " + database + " has not answered for " + std::to_string(waited.count()) +
         " seconds: another program that used it (process " + processes +
         ") ended while it worked in the database, and the database engine on this computer cannot go on until "
         "every program that uses the database has ended. This program ends now; what it had not saved is not "
         "saved. Close every program that uses this database (QV, VNSWebExp, isql), then start again. Where two "
         "programs use one database at the same time, open it through the database server.";
}

std::string EngineLockTableHeldText(const std::string& database, std::chrono::seconds waited,
                                    const std::vector<int>& ended) {
  std::string processes;
  for (int pid : ended) processes += (processes.empty() ? "" : ", ") + std::to_string(pid);
  return "The database " + database + " has not answered for " + std::to_string(waited.count()) +
         " seconds: another program that used it (process " + processes +
         ") ended while it held the database engine's lock table on this computer, and the engine cannot go on "
         "until every program that uses the database has ended. This program ends now; what it had not saved is "
         "not saved. Close every program that uses this database (QV, VNSWebExp, isql), then start again. Where two "
         "programs use one database at the same time, open it through the database server.";
}

std::string EngineHeldByStoppedText(const std::string& database, std::chrono::seconds waited,
                                    const std::vector<std::string>& stopped) {
  std::string processes;
  for (const std::string& program : stopped) processes += (processes.empty() ? "" : ", ") + program;
  return "The database " + database + " has not answered for " + std::to_string(waited.count()) +
         " seconds: another program that uses it on this computer (process " + processes +
         ") was stopped while it worked in the database, and the database engine on this computer cannot go on "
         "until that program goes on or ends. This program ends now; what it had not saved is not saved. Let the "
         "stopped program go on or close it, then start again. Where two programs use one database at the same "
         "time, open it through the database server.";
}

std::string OpenHeldByText(const std::string& database) {
  const std::shared_ptr<const std::string> file = detail::WatchedFile(database);
  std::vector<int> held;
  if (file)
    for (const TLockOwner& owner : LockOwners(*file))
      if (owner.Ended) held.push_back(owner.Pid);
  const std::vector<std::string> stopped = StoppedPrograms(held);
  if (!stopped.empty()) {
    std::string processes;
    for (const std::string& program : stopped) processes += (processes.empty() ? "" : ", ") + program;
    return "another program that uses it on this computer (process " + processes +
           ") was stopped while it worked in the database, and the database engine on this computer cannot go on "
           "until that program goes on or ends. Let the stopped program go on or close it.";
  }
  if (!held.empty()) {
    std::string processes;
    for (int pid : held) processes += (processes.empty() ? "" : ", ") + std::to_string(pid);
    return "another program that used it (process " + processes +
           ") ended while it worked in the database, and the database engine on this computer cannot go on until "
           "every program that uses the database has ended.";
  }
  return "another program holds it and does not answer (it was stopped, or killed while it worked in the "
         "database).";
}

std::string OpenHeldText(const std::string& database, std::chrono::seconds waited) {
  return OpenHeldText(database, waited, OpenHeldByText(database));
}

std::string OpenHeldText(const std::string& database, std::chrono::seconds waited, const std::string& heldBy) {
  return "The database " + database + " did not open within " + std::to_string(waited.count()) + " seconds: " + heldBy +
         " This program ends now. Close every program that uses this database (QV, VNSWebExp, isql), or log out "
         "and in again, then open it again. Where two programs use one database at the same time, open it through "
         "the database server.";
}

std::vector<int> LockOwnerProcesses(std::string_view lockPrint) {
  constexpr std::string_view label = "Process id:";
  std::vector<int> pids;
  for (size_t at = lockPrint.find(label); at != std::string_view::npos; at = lockPrint.find(label, at + 1)) {
    const std::string rest(lockPrint.substr(at + label.size(), 24));
    const long pid = std::strtol(rest.c_str(), nullptr, 10);
    if (pid > 0 && std::find(pids.begin(), pids.end(), pid) == pids.end()) pids.push_back(static_cast<int>(pid));
  }
  return pids;
}

bool EndedUncollected(std::string_view procStat) {
  const std::string_view fields = FieldsAfterName(procStat);
  return !fields.empty() && (fields.front() == 'Z' || fields.front() == 'X');
}

bool StoppedProcess(std::string_view procStat) {
  const std::string_view fields = FieldsAfterName(procStat);
  return !fields.empty() && (fields.front() == 'T' || fields.front() == 't');
}

std::optional<std::vector<int>> TStuckCallJudge::Look(Clock::time_point now, std::chrono::duration<double> threadCpu,
                                                      const std::vector<TLockOwner>& owners) {
  std::set<int> deadNow;
  for (const TLockOwner& owner : owners)
    if (owner.Ended) deadNow.insert(owner.Pid);
  std::set<int> stillDead;
  std::set_intersection(dead_.begin(), dead_.end(), deadNow.begin(), deadNow.end(),
                        std::inserter(stillDead, stillDead.end()));
  const std::chrono::duration<double> watched = now - since_;
  const bool working = threadCpu - cpuSince_ > watched * BusyShare;
  if (stillDead.empty() || working) {
    dead_ = std::move(deadNow);
    since_ = now;
    cpuSince_ = threadCpu;
    return std::nullopt;
  }
  dead_ = std::move(stillDead);
  if (now - since_ < deadFor_) return std::nullopt;
  return std::vector<int>(dead_.begin(), dead_.end());
}

namespace detail {

std::shared_ptr<const std::string> WatchedFile(const std::string& databaseName) {
  const DatabaseLocation location = SplitDatabaseName(databaseName);
  if (!location.server.empty()) return nullptr;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(location.path, error);
  return std::make_shared<const std::string>(error ? location.path : absolute.string());
}

EngineCall::EngineCall(const DatabaseImpl& database) : EngineCall(database.watchedFile) {}

EngineCall::EngineCall(std::shared_ptr<const std::string> watchedFile) {
  if (!watchedFile) return;
  watched_ = true;
  ThreadSlot& slot = ThisThreadSlot();
  if (slot.depth++ > 0) return;
  {
    std::lock_guard lock(slot.mutex);
    slot.file = std::move(watchedFile);
    slot.since = Clock::now();
  }
  try {
    std::call_once(State().started, [] { std::thread(Watch).detach(); });
  } catch (const std::system_error&) {
    // No thread to spare: the call goes on unwatched, as before.
  }
}

EngineCall::~EngineCall() {
  if (!watched_) return;
  ThreadSlot& slot = ThisThreadSlot();
  if (--slot.depth > 0) return;
  std::lock_guard lock(slot.mutex);
  slot.file.reset();
}

}  // namespace detail

}  // namespace db
