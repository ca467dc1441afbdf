/*
 * Chooses the log-in that a backup or restore runs with, trying sources in a fixed order until one
 * serves. A single static slot carries a log-in given in advance; TBackupRestoreLogInScope fills
 * it and puts the former value back, so nested scopes must end in reverse order. Backup and
 * restore differ here only in the refusal message handed to the prompt.
 */
#include "foundation/services/security/backup_restore_log_in.h"

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/security/administrator_log_in.h"
#include "foundation/services/security/privilege_grant_run.h"
#include "ground/db/database.h"
#include "ground/db/database_location.h"
#include "ground/values/text_basics.h"

namespace {

// The log-in given for the work under way; main thread only.
std::optional<db::ServiceLogin>& GivenLogIn() {
  static std::optional<db::ServiceLogin> given;
  return given;
}

// The open session's log-in when it is on the database's server.
std::optional<db::ServiceLogin> SessionLogIn(const std::string& server) {
  if (!QorIbxDataModule || !QorIbxDataModule->Connected()) return std::nullopt;
  db::Database& session = QorIbxDataModule->IBDatabase();
  // A session on a local database has an empty server part and cannot match, as LogInFor has
  // already returned for an empty server.
  if (!SameText(Trim(db::SplitDatabaseName(session.DatabaseName()).server), server)) return std::nullopt;
  return db::ServiceLogin{session.Param("user_name"), session.Param("password"), {}, DatabaseAdministratorRole};
}

db::ServiceLogin LogInFor(const std::string& databaseName, bool forRestore) {
  const std::string server = Trim(db::SplitDatabaseName(databaseName).server);
  // A local database gets an empty log-in even while a scope has one in the slot.
  if (server.empty()) return db::ServiceLogin{};
  if (GivenLogIn()) return *GivenLogIn();
  // A backup is checked by restoring it: both need what a restore needs.
  if (const std::optional<db::ServiceLogin> session = SessionLogIn(server))
    if (AdministratorStanding(databaseName, session->user, session->password) == TAdministratorStanding::Administrator)
      return *session;
  const std::optional<db::ServiceLogin> asked = AskAdministratorLogIn(
      databaseName, forRestore ? RestoreNeedsAdministratorMessage : BackupNeedsAdministratorMessage);
  if (!asked) throw EAbort();
  return *asked;
}

}  // namespace

db::ServiceLogin BackupLogIn(const std::string& databaseName) {
  return LogInFor(databaseName, false);
}

db::ServiceLogin RestoreLogIn(const std::string& databaseName) {
  return LogInFor(databaseName, true);
}

// FPrevious copies the slot before the body overwrites it. Passing nullopt hides an outer scope's
// log-in for as long as this one lives.
TBackupRestoreLogInScope::TBackupRestoreLogInScope(std::optional<db::ServiceLogin> login) : FPrevious(GivenLogIn()) {
  GivenLogIn() = std::move(login);
}

TBackupRestoreLogInScope::~TBackupRestoreLogInScope() {
  GivenLogIn() = std::move(FPrevious);
}
