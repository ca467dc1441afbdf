#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/db/trace.h"

namespace db {

// Who talks to the engine's service manager. A server checks the password;
// the embedded engine does not. `securityDatabase` chooses the user list that
// the embedded engine maintains (the engine's own security database when
// empty); that list is kept through SQL on the chosen database.
struct ServiceLogin {
  std::string user = "SYSDBA";
  std::string password;
  std::string securityDatabase;
};

// One account of the server's user list.
struct ServerUser {
  std::string userName;
  std::string password;  // given to add or change it; never read back
  std::string firstName;
  std::string middleName;
  std::string lastName;
  bool admin = false;
};

// A database name split into the server part and the path on that server:
// "host:path" and "host/port:path" name a server, a plain path the embedded
// engine (empty server).
struct DatabaseLocation {
  std::string server;
  std::string path;
};
DatabaseLocation SplitDatabaseName(const std::string& databaseName);

enum class ShutdownMode { Forced, DenyNewAttachments, DenyNewTransactions };

// Receives each line of a service's verbose output as it comes.
using ServiceOutput = std::function<void(const std::string& line)>;

// The engine's services: backup and restore, shutting a database down and
// bringing it on line, and the server's user list. Database names are as for
// Database (a plain path for the embedded engine); backup files are paths as
// the engine that runs the service sees them. Each call attaches to the
// service manager and detaches again; failures raise EDatabaseError with the
// engine's text.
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

  void Shutdown(const std::string& database, int timeoutSeconds = 5, ShutdownMode mode = ShutdownMode::Forced);
  void BringOnline(const std::string& database);

  // `server` as in a database name ("" for the embedded engine).
  std::vector<ServerUser> ListUsers(const std::string& server = {});
  void AddUser(const ServerUser& user, const std::string& server = {});
  void ModifyUser(const ServerUser& user, const std::string& server = {});
  void DeleteUser(const std::string& userName, const std::string& server = {});

 private:
  void Trace(const std::string& text) const;
  bool UsesSecurityDatabase(const std::string& server) const;

  ServiceLogin login_;
  TraceHook trace_;
};

}  // namespace db
