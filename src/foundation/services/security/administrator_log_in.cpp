/*
 * Grades a user name and password by opening a separate connection with them and seeing what that
 * user may do there. AdministratorStanding does the grading, LogInHoldsAdministratorRight reduces
 * it to yes or no, and AskAdministratorLogIn prompts first and then turns a full standing into a
 * log-in for the engine's services. RestoreReplacesDatabase opens no connection: it judges by the
 * database's name and, for a local one, by the file system.
 */
#include "foundation/services/security/administrator_log_in.h"

#include <filesystem>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/held_right.h"
#include "foundation/services/security/privilege_grant_run.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/text_basics.h"

namespace {

// Whether the server lets the connection's user create databases: SYSDBA, or
// a user given that right on the server.
bool ConnectedUserMayCreateDatabases(db::Database& connection, db::Transaction& transaction) {
  // RDB$DATABASE holds exactly one row, so the query gives one row when the condition is true and
  // none otherwise; Eof straight after Execute is the answer.
  db::Statement query(connection,
                      "select 1 from rdb$database where current_user = 'SYSDBA' or exists "
                      "(select 1 from sec$db_creators c where c.sec$user_type = 8 and c.sec$user = current_user)",
                      &transaction);
  query.Execute();
  return !query.Eof();
}

}  // namespace

TAdministratorStanding AdministratorStanding(const std::string& databaseName, const std::string& userName,
                                             const std::string& password) {
  // A name of blanks only is turned down before a connection is tried.
  if (Trim(userName).empty()) return TAdministratorStanding::NotAdministrator;
  try {
    db::Database database;
    // Only the log-in's rights are read: a restore under way refuses the
    // work itself, in its own words.
    database.SetRestoreGateChecked(false);
    database.SetDatabaseName(databaseName);
    database.SetParam("user_name", Trim(userName));
    if (!password.empty()) database.SetParam("password", password);
    database.Connect();
    TAdministratorStanding standing = TAdministratorStanding::NotAdministrator;
    {
      // The inner block destroys the transaction before the connection it refers to is
      // disconnected.
      db::Transaction transaction(database);
      transaction.Start();
      // The server is asked about creating databases only when the right is held and the name has
      // a server part; a local database goes straight to Administrator. On a server, a right
      // holder who may not create databases gets MayNotCreateDatabases, and a user without the
      // right keeps the starting NotAdministrator.
      if (ConnectedUserHoldsRight(database, transaction, SecurityAdminRight))
        standing =
            db::SplitDatabaseName(databaseName).server.empty() || ConnectedUserMayCreateDatabases(database, transaction)
                ? TAdministratorStanding::Administrator
                : TAdministratorStanding::MayNotCreateDatabases;
      transaction.Rollback();
    }
    database.Disconnect();
    return standing;
  } catch (const db::EDatabaseError& error) {
    // A database no one may open now says why, whoever logs in.
    if (error.IsOpenHeld()) throw;
    // A refused password and a failed query, such as one on a database without the rights table,
    // both end here. Exceptions of other types pass to the caller.
    return TAdministratorStanding::NotAdministrator;
  }
}

bool LogInHoldsAdministratorRight(const std::string& databaseName, const std::string& userName,
                                  const std::string& password) {
  // MayNotCreateDatabases counts as true: the right is held, and only the server's permission is
  // missing.
  return AdministratorStanding(databaseName, userName, password) != TAdministratorStanding::NotAdministrator;
}

std::string MayNotCreateDatabasesMessage(const std::string& userName) {
  const std::string user = UpperCase(Trim(userName));
  return "The database server does not let " + user +
         " create databases, which a restore does, and the check of a backup. On the server, its administrator "
         "gives that right with "
         "\"scripts/server-setup --administrator " +
         user + "\" (File > \"Create a New ...\" gives it to the members of SY_ADMINS it makes).";
}

bool RestoreReplacesDatabase(const std::string& databaseName) {
  const db::DatabaseLocation location = db::SplitDatabaseName(databaseName);
  // A file on another machine cannot be looked for from here, so the answer is yes.
  if (!location.server.empty()) return true;
  std::error_code error;
  // This overload reports trouble through error instead of throwing. A missing file gives false
  // with error clear, while a path that cannot be examined sets error and counts as an existing
  // database, so the log-in is still asked for.
  return std::filesystem::exists(location.path, error) || error;
}

std::optional<db::ServiceLogin> AskAdministratorLogIn(const std::string& databaseName,
                                                      const std::string& notHeldMessage) {
  std::string userName;
  std::string password;
  if (!QorInputQuery(AdministratorLogInCaption, "User name:", userName)) return std::nullopt;
  if (!QorPasswordQuery(AdministratorLogInCaption, "Password:", password)) return std::nullopt;
  const TAdministratorStanding standing = AdministratorStanding(databaseName, userName, password);
  if (standing == TAdministratorStanding::NotAdministrator) {
    MsgDlg(notHeldMessage, mtError, TMsgDlgButtons{mbOK}, 0);
    return std::nullopt;
  }
  if (standing == TAdministratorStanding::MayNotCreateDatabases) {
    MsgDlg(MayNotCreateDatabasesMessage(userName), mtError, TMsgDlgButtons{mbOK}, 0);
    return std::nullopt;
  }
  // The name is trimmed as it was for the check, so the log-in handed on is the one that was
  // tested.
  return db::ServiceLogin{Trim(userName), password, {}, DatabaseAdministratorRole};
}

std::optional<db::ServiceLogin> AdministratorAllowsRestore(const std::string& databaseName) {
  return AskAdministratorLogIn(databaseName, RestoreNeedsAdministratorMessage);
}
