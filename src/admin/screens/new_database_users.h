#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/services/security/auth_data_sets.h"
#include "foundation/services/security/server_accounts.h"
#include "ground/values/string_list.h"
#include "ground/db/service_login.h"

namespace db {
class Database;
class Transaction;
}

// The support and operator accounts: codes, and the Machine option file's
// [NewDatabase] keys holding their passwords (empty: the account is left out).
inline constexpr const char* SupportUserCode = "MAVREL";
inline constexpr const char* SupportUserGroup = "VNS_ADMINS";
inline constexpr const char* OperatorUserCode = "mavrel_operator";
inline constexpr const char* NewDatabaseSection = "NewDatabase";
inline constexpr const char* SupportPasswordKey = "SupportPassword";
inline constexpr const char* OperatorPasswordKey = "OperatorPassword";

// The first users of a new database while the new-database wizard edits
// them, and their saving: the database's security tables, the database
// server's accounts and the privilege grants.
class TQorNewDatabaseDataModule {
 public:
  // The accounts of a server by its name; nullptr for the local server, whose
  // embedded engine keeps no accounts of its own.
  using TServerAccountsFor = std::function<std::unique_ptr<IServerAccounts>(const std::string& serverName)>;

  explicit TQorNewDatabaseDataModule(TServerAccountsFor serverAccounts = AdministratorServerAccounts);
  ~TQorNewDatabaseDataModule();

  // Fills the user list from the server's accounts: restricted accounts are
  // left out, rows of users the server lacks are removed, and an empty list
  // gets the support user in its administrators' group (when the support
  // account has a password set).
  void GetUsersFromIBSecurity(const std::string& serverName);
  // Why a row of the lists cannot be saved, in words naming its user: a
  // name longer than its column, a group given to a user the list lacks.
  // Empty when every row can be saved.
  std::string RefusedRow() const;
  // Writes the users and their groups to the open database in one
  // transaction with bound parameters: every listed user the database lacks
  // gets his row (a server's account, listed from the server, included),
  // and a changed one is updated. A refused row (RefusedRow, or a group the
  // database does not hold) is raised in words before anything is written;
  // on any error nothing is kept and the error is raised.
  void SaveUsers(db::Database& database);
  // The memberships, within the users' transaction: the groups' codes in
  // upper case, then one row a membership.
  void SaveUserGroups(db::Database& database, db::Transaction& transaction);
  // Adds or changes the listed users on the server; a server account is never
  // deleted (accounts serve every database of the server). The operator and
  // support accounts are written only when their passwords are set.
  void SyncUsersToIBSecurity(const std::string& serverName);
  // Runs each line of the database's privilege grants; a failing line is
  // shown and logged, and the rest still run.
  void GrantDbRights(db::Database& database);
  // Lets the members of the security administrators' group create databases
  // on the server, which their restores do. Only the server's administrator
  // may give that right: Database is his connection to the new database.
  void GrantRestoreRight(db::Database& database);
  // Starts IBTransaction on the database (read committed, record versions,
  // no wait), committing the one still open first.
  void StartTransaction(db::Database& database);
  // Commits IBTransaction when it is open.
  void CommitTransaction();

  // The accounts of a server through its service manager, logged in as the
  // administrator with the server's kept (or asked) password.
  static std::unique_ptr<IServerAccounts> AdministratorServerAccounts(const std::string& serverName);
  // The accounts of a server through its service manager with that login.
  static std::unique_ptr<IServerAccounts> ServerAccountsAs(db::ServiceLogin login, const std::string& serverName);

  TAuthUsersDataSet UsersCDS;
  // USER_CODE=GROUP_CODE, one line per membership.
  TStringList GroupUsersCDS;
  // USER CODE=password of the users whose password was typed.
  TStringList PasswordSH;
  // The group the support user joins; the wizard names the program's
  // administrators, a group every new tax database holds.
  std::string SupportGroup = SupportUserGroup;
  // The transaction of the saves; none between them.
  std::unique_ptr<db::Transaction> IBTransaction;

 private:
  std::string PasswordOf(const std::string& userCode) const;

  TServerAccountsFor FServerAccounts;
};

