#pragma once

#include <iosfwd>
#include <string>

#include "ground/db/service_login.h"
#include "ground/db/trace.h"

namespace db {

enum class ShutdownMode { Forced, DenyNewAttachments, DenyNewTransactions };
// What a shut-down database still lets in: nobody (full), or one attachment
// of its owner or an administrator (single), which may also drop it.
enum class ShutdownState { Full, Single };

// The engine's services for whole databases: backup and restore, shutting a
// database down and bringing it on line. Database names are as for Database
// (a plain path for the embedded engine, "host:path" for a server); backup
// files are paths as the engine that runs the service sees them. Each call
// attaches to the service manager and detaches again; failures raise
// EDatabaseError with the engine's text. A database on this computer is
// claimed for this process's engine during the call, as Database claims it.
class DatabaseServices {
 public:
  explicit DatabaseServices(ServiceLogin login) : login_(std::move(login)) {}

  void SetTrace(TraceHook hook) { trace_ = std::move(hook); }

  void Backup(const std::string& database, const std::string& backupFile, const ServiceOutput& verbose = {});
  // Writes the backup to `out` instead of a file.
  void Backup(const std::string& database, std::ostream& out);
  // `replace` overwrites an existing database (which must be shut down or
  // unused); otherwise an existing file is an error.
  void Restore(const std::string& backupFile, const std::string& database, bool replace,
               const ServiceOutput& verbose = {}, int pageSize = 0);
  // Reads the backup from `in` instead of a file.
  void Restore(std::istream& in, const std::string& database, bool replace);

  // Forced ends the attachments after the timeout; the others wait that
  // long for them to leave and fail when some are still there.
  void Shutdown(const std::string& database, int timeoutSeconds = 5, ShutdownMode mode = ShutdownMode::Forced,
                ShutdownState state = ShutdownState::Full);
  // Also when the database is on line already.
  void BringOnline(const std::string& database);

 private:
  void Trace(const std::string& text) const;

  ServiceLogin login_;
  TraceHook trace_;
};

}  // namespace db
