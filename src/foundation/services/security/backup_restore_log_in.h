#pragma once

#include <optional>
#include <string>

#include "ground/db/service_login.h"

// Who runs the engine's backups and restores of a database through a
// server's services: a security administrator (SYSDBA, or a member of
// SY_ADMINS) with his own log-in and the engine's administrator role of the
// database, never the server administrator's password. This computer's
// engine checks no log-in: its work runs as SYSDBA, as ever.
//
// The log-in for the database (its connection name): on a server, the one
// given for the work under way (TBackupRestoreLogInScope), else the open
// session's when it is on that server and its user is a security
// administrator of the database, else one asked for and checked
// (AskAdministratorLogIn). The server must let him create databases: a
// restore makes one, and so does the check of a backup. Raises EAbort when
// none is given (what was wrong was said).
db::ServiceLogin BackupLogIn(const std::string& databaseName);
db::ServiceLogin RestoreLogIn(const std::string& databaseName);

// A log-in the backups and restores started while it lives run with (an
// administrator's, asked for by a restore dialog).
class TBackupRestoreLogInScope {
 public:
  explicit TBackupRestoreLogInScope(std::optional<db::ServiceLogin> login);
  ~TBackupRestoreLogInScope();
  TBackupRestoreLogInScope(const TBackupRestoreLogInScope&) = delete;
  TBackupRestoreLogInScope& operator=(const TBackupRestoreLogInScope&) = delete;

 private:
  std::optional<db::ServiceLogin> FPrevious;
};
