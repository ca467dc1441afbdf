#pragma once

#include <memory>
#include <string>

namespace db {

// Two embedded engines that keep their lock memory in different folders do
// not see each other: both opening one database file damage it (a killed
// program's half-written transaction read back as committed, record
// fragments lost). While any connection of this process has a local
// database open, the process holds a claim on the file, registered under
// `registry` with its engine's lock folder; a process whose engine keeps
// its locks elsewhere is refused the file until every holder has let go.
// Processes sharing a lock folder share the file as the engine allows.
class EngineFileClaim {
 public:
  ~EngineFileClaim();
  EngineFileClaim(const EngineFileClaim&) = delete;
  EngineFileClaim& operator=(const EngineFileClaim&) = delete;

  // This process's claim on the file `databasePath` for an engine locking
  // in `lockFolder`, shared by its connections to the file; raises
  // EDatabaseError naming the other lock folder when another process's
  // engine keeps its locks elsewhere.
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

}  // namespace db
