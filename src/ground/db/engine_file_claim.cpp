#include "ground/db/engine_file_claim.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/engine_lock_folder.h"

namespace db {

namespace {

namespace fs = std::filesystem;

// Byte 0 of a claim file guards its reading and writing; every holder keeps
// a shared lock on byte 1; the holders' lock folder is the text from byte 16.
constexpr off_t GuardByte = 0;
constexpr off_t HeldByte = 1;
constexpr off_t FolderAt = 16;

std::string Normalized(const std::string& path) {
  std::error_code error;
  const fs::path normal = fs::weakly_canonical(fs::absolute(path, error), error);
  return error ? fs::path(path).lexically_normal().string() : normal.string();
}

// FNV-1a of the file's full name: the same claim file for every program.
std::string ClaimFileName(const std::string& key) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.claim", static_cast<unsigned long long>(hash));
  return name;
}

bool Lock(int fd, short type, off_t at, bool wait) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = at;
  lock.l_len = 1;
  while (fcntl(fd, wait ? F_SETLKW : F_SETLK, &lock) != 0)
    if (errno != EINTR) return false;
  return true;
}

// True when another process holds byte 1.
bool HeldElsewhere(int fd) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = HeldByte;
  probe.l_len = 1;
  return fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// True while `file` still names the claim file open as `fd`: the last
// holder may have removed it meanwhile.
bool StillNamed(int fd, const std::string& file) {
  struct stat open {
  }, named{};
  return fstat(fd, &open) == 0 && stat(file.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

std::string ReadFolder(int fd) {
  std::string text(4096, '\0');
  const ssize_t n = pread(fd, text.data(), text.size(), FolderAt);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

std::mutex& ClaimsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::map<std::string, std::weak_ptr<EngineFileClaim>>& Claims() {
  static std::map<std::string, std::weak_ptr<EngineFileClaim>> claims;
  return claims;
}

std::string ProcFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

// "MAJOR:MINOR:INODE" of the list of locks, the device's numbers in hex.
bool ParseLockedFile(const std::string& text, TLockedFile& file) {
  unsigned major = 0, minor = 0;
  unsigned long long inode = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%x:%x:%llu%c", &major, &minor, &inode, &end) != 3) return false;
  file = {major, minor, inode};
  return true;
}

std::string ProcessName(int pid) {
  std::string name = ProcFileText("/proc/" + std::to_string(pid) + "/comm");
  while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
  return name;
}

std::string OtherEngineText(const std::string& databasePath, const std::string& file, const std::vector<int>& pids,
                            const std::string& folder) {
  std::string processes;
  for (int pid : pids) {
    processes += (processes.empty() ? "" : ", ") + std::to_string(pid);
    if (const std::string name = ProcessName(pid); !name.empty()) processes += " \"" + name + "\"";
  }
  return "The database \"" + databasePath + "\" is open in another database engine (process " + processes +
         "): a Firebird server, or a program whose engine keeps its locks elsewhere than this program's (\"" + folder +
         "\"). Two engines on one file would damage the database. Open it through that server (\"localhost:" + file +
         "\" for a server on this computer), or close the other program first: every program on one database must "
         "use the same server, or the same lock folder.";
}

// Refuses the file while an engine that does not share this one's lock
// folder has it open.
void RefuseOtherEngines(const std::string& databasePath, const std::string& file, const std::string& folder) {
  struct stat database {};
  // A file still to be made is open nowhere.
  if (stat(file.c_str(), &database) != 0) return;
  const std::string locks = ProcFileText("/proc/locks");
  const TLockedFile id{major(database.st_dev), minor(database.st_dev), database.st_ino};
  const int self = static_cast<int>(getpid());
  if (OtherEngineProcesses(locks, id, {}, self).empty()) return;
  std::set<unsigned long long> inodes;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    struct stat item {};
    if (stat(entry->path().c_str(), &item) == 0) inodes.insert(item.st_ino);
  }
  // A lock folder not made yet is shared by nobody; one this process may
  // not read tells nothing, and the engine will say so itself.
  if (error && error != std::errc::no_such_file_or_directory) return;
  const std::vector<int> others = OtherEngineProcesses(locks, id, inodes, self);
  if (!others.empty()) throw EDatabaseError(OtherEngineText(databasePath, file, others, folder));
}

}  // namespace

std::vector<int> OtherEngineProcesses(std::string_view procLocks, const TLockedFile& database,
                                      const std::set<unsigned long long>& lockFolderInodes, int self) {
  std::set<int> onDatabase, inFolder;
  std::istringstream lines{std::string(procLocks)};
  for (std::string line; std::getline(lines, line);) {
    // "1: FLOCK  ADVISORY  READ 6874 fe:00:10952822 0 EOF"; a waiter's line has "->" after its number.
    std::istringstream words(line);
    std::string number, kind, mode, access, pid, where;
    if (!(words >> number >> kind) || kind == "->") continue;
    TLockedFile file;
    if (!(words >> mode >> access >> pid >> where) || !ParseLockedFile(where, file)) continue;
    const int holder = std::atoi(pid.c_str());
    if (holder == self) continue;
    if (file == database) onDatabase.insert(holder);
    if (lockFolderInodes.contains(file.Inode)) inFolder.insert(holder);
  }
  std::vector<int> others;
  std::set_difference(onDatabase.begin(), onDatabase.end(), inFolder.begin(), inFolder.end(),
                      std::back_inserter(others));
  return others;
}

std::shared_ptr<EngineFileClaim> ClaimLocalDatabase(const std::string& databaseName) {
  const DatabaseLocation location = SplitDatabaseName(databaseName);
  if (!location.server.empty()) return nullptr;
  return EngineFileClaim::Take(location.path, EngineFileClaim::ThisEngineLockFolder());
}

std::string EngineFileClaim::DefaultRegistry() {
  // One place for every program on the computer, whatever its TMPDIR, as
  // the engine's own /tmp/firebird.
  return "/tmp/mavrel-engine-files";
}

std::string EngineFileClaim::ThisEngineLockFolder() {
  UseEngineLockFolder();
  const char* configured = std::getenv("FIREBIRD_LOCK");
  return Normalized(configured && *configured ? configured : "/tmp/firebird");
}

EngineFileClaim::~EngineFileClaim() {
  // The last holder removes the claim file; closing it lets go of this
  // process's locks.
  if (Lock(fd_, F_WRLCK, GuardByte, true) && !HeldElsewhere(fd_) && StillNamed(fd_, file_)) unlink(file_.c_str());
  close(fd_);
}

std::shared_ptr<EngineFileClaim> EngineFileClaim::Take(const std::string& databasePath, const std::string& lockFolder,
                                                       const std::string& registry) {
  const std::string key = Normalized(databasePath);
  const std::string folder = Normalized(lockFolder);
  std::lock_guard<std::mutex> guard(ClaimsMutex());
  // Whatever the claims say, an engine that takes none (a server) may have
  // the file open too; a claim refused so is let go again.
  const auto checked = [&](std::shared_ptr<EngineFileClaim> taken) {
    RefuseOtherEngines(databasePath, key, folder);
    return taken;
  };
  const std::string claimKey = registry + "\n" + key;
  std::erase_if(Claims(), [](const auto& entry) { return entry.second.expired(); });
  if (auto held = Claims()[claimKey].lock()) return checked(held);

  std::error_code error;
  if (fs::create_directories(registry, error)) chmod(registry.c_str(), 01777);
  const std::string file = (fs::path(registry) / ClaimFileName(key)).string();
  int fd = -1;
  for (;;) {
    // Never through a link another account may have laid in the shared folder.
    fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    // Without a registry the engine opens the file as it always did.
    if (fd < 0) return checked(nullptr);
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      close(fd);
      return checked(nullptr);
    }
    fchmod(fd, 0666);
    Lock(fd, F_WRLCK, GuardByte, true);
    if (StillNamed(fd, file)) break;
    close(fd);
  }
  std::shared_ptr<EngineFileClaim> claim(new EngineFileClaim(fd, file));
  std::string refusal;
  if (!HeldElsewhere(fd)) {
    if (ftruncate(fd, FolderAt) != 0 ||
        pwrite(fd, folder.data(), folder.size(), FolderAt) != static_cast<ssize_t>(folder.size())) {
      // A registry that cannot be written guards nothing, as none.
      Lock(fd, F_UNLCK, GuardByte, false);
      return checked(nullptr);
    }
  } else if (const std::string other = ReadFolder(fd); other != folder) {
    refusal = "The database \"" + databasePath +
              "\" is open in another program whose database engine keeps its locks in \"" + other + "\", not in \"" +
              folder +
              "\" as this program's does; two engines would damage the database. Close the other program first, or "
              "start both with the same FIREBIRD_LOCK.";
  }
  if (refusal.empty()) Lock(fd, F_RDLCK, HeldByte, false);
  Lock(fd, F_UNLCK, GuardByte, false);
  if (!refusal.empty()) throw EDatabaseError(refusal);
  Claims()[claimKey] = checked(claim);
  return claim;
}

std::vector<std::pair<int, std::string>> ProcessesWithDatabaseOpen(const std::string& path) {
  struct stat database {};
  if (stat(path.c_str(), &database) != 0) return {};
  const TLockedFile id{major(database.st_dev), minor(database.st_dev), database.st_ino};
  std::vector<std::pair<int, std::string>> processes;
  for (int pid : OtherEngineProcesses(ProcFileText("/proc/locks"), id, {}, static_cast<int>(getpid())))
    processes.emplace_back(pid, ProcessName(pid));
  return processes;
}

}  // namespace db
