#include "foundation/services/security/administrator_log_in.h"

#include <filesystem>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/held_right.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/transaction.h"

bool LogInHoldsAdministratorRight(const std::string& databaseName, const std::string& userName,
                                  const std::string& password) {
  if (Trim(userName).empty()) return false;
  try {
    db::Database database;
    database.SetDatabaseName(databaseName);
    database.SetParam("user_name", Trim(userName));
    if (!password.empty()) database.SetParam("password", password);
    database.Connect();
    bool held = false;
    {
      db::Transaction transaction(database);
      transaction.Start();
      held = ConnectedUserHoldsRight(database, transaction, SecurityAdminRight);
      transaction.Rollback();
    }
    database.Disconnect();
    return held;
  } catch (const db::EDatabaseError&) {
    return false;
  }
}

bool RestoreReplacesDatabase(const std::string& databaseName) {
  const db::DatabaseLocation location = db::SplitDatabaseName(databaseName);
  if (!location.server.empty()) return true;
  std::error_code error;
  return std::filesystem::exists(location.path, error) || error;
}

bool AdministratorAllowsRestore(const std::string& databaseName) {
  std::string userName;
  std::string password;
  if (!QorInputQuery(AdministratorLogInCaption, "User name:", userName)) return false;
  if (!QorPasswordQuery(AdministratorLogInCaption, "Password:", password)) return false;
  if (LogInHoldsAdministratorRight(databaseName, userName, password)) return true;
  MsgDlg(RestoreNeedsAdministratorMessage, mtError, TMsgDlgButtons{mbOK}, 0);
  return false;
}
