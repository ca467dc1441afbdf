#pragma once

#include <compare>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {

// Two embedded engines that keep their lock memory in different folders do
// not see each other: both opening one database file damage it (a killed
// program's half-written transaction read back as committed, record
// fragments lost). While any connection of this process has a local
// database open, the process holds a claim on the file, registered under
// `registry` with its engine's lock folder; a process whose engine keeps
// its locks elsewhere is refused the file until every holder has let go.
// Processes sharing a lock folder share the file as the engine allows.
//
// Programs that are not ours take no claim: a Firebird server, isql or
// gbak. Every engine that opens a database file holds its own lock on it
// (flock, shared in the SuperClassic and Classic modes, exclusive in
// SuperServer) and one on each file of its lock folder it works with (the
// database's lock table "fb_lock_<id>" among them), as the kernel's list of
// locks shows (its trace file there is locked from the engine's start, before
// any database is opened); a process holding a lock on the database but none
// on a file of this engine's lock folder is another engine, and the file is
// refused while it has it open.
class EngineFileClaim {
 public:
  ~EngineFileClaim();
  EngineFileClaim(const EngineFileClaim&) = delete;
  EngineFileClaim& operator=(const EngineFileClaim&) = delete;

  // This process's claim on the file `databasePath` for an engine locking
  // in `lockFolder`, shared by its connections to the file; raises
  // EDatabaseError naming the other lock folder when another process's
  // engine keeps its locks elsewhere, or the other process when an engine
  // that took no claim (a server) has the file open.
  static std::shared_ptr<EngineFileClaim> Take(const std::string& databasePath, const std::string& lockFolder,
                                               const std::string& registry = DefaultRegistry());
  // Where the claims of every program on this computer are registered.
  static std::string DefaultRegistry();
  // The lock folder of this process's embedded engine.
  static std::string ThisEngineLockFolder();

 private:
  EngineFileClaim(int fd, std::string file) : fd_(fd), file_(std::move(file)) {}
  int fd_;
  std::string file_;
};

// The claim of this process's engine on a database it opens by name: null
// for a database on a server ("host:path"), which the server guards.
std::shared_ptr<EngineFileClaim> ClaimLocalDatabase(const std::string& databaseName);

// A file as the kernel's list of locks names it: its device's numbers and
// its inode.
struct TLockedFile {
  unsigned Major = 0;
  unsigned Minor = 0;
  unsigned long long Inode = 0;
  auto operator<=>(const TLockedFile&) const = default;
};

// The processes but `self` that the list of locks (the text of /proc/locks)
// shows holding a lock on `database` and none on a file of the inodes
// `lockFolderInodes`: engines that have the database open and keep their
// locks elsewhere. Locks waited for are not held. The lock folder's files
// are matched by inode alone, so that a device numbered otherwise in the
// list than by stat never makes a sharing engine look like another.
std::vector<int> OtherEngineProcesses(std::string_view procLocks, const TLockedFile& database,
                                      const std::set<unsigned long long>& lockFolderInodes, int self);

// The other processes of this computer that have the database file at Path
// open in an embedded engine (they lock it), each with its program's name.
std::vector<std::pair<int, std::string>> ProcessesWithDatabaseOpen(const std::string& path);

}  // namespace db
