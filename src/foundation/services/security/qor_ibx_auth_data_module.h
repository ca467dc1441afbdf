#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/services/security/auth_data_sets.h"
#include "foundation/services/security/server_accounts.h"
#include "ground/values/string_holder.h"
#include "ground/values/string_list.h"

namespace db {
class Database;
class DatabaseEvents;
class Transaction;
}  // namespace db

// The rights of the logged-in database user and the security definitions of
// a tax database: users, groups, rights, the users of each group and the
// rights of each group.
//
// Rights questions are answered per code and cached until FlushCaches (the
// database closing). For the security screens the module loads the
// definitions of its program into memory, lets the screens edit them and
// saves them back with the privileges that follow from them and, on a
// database server, the server's user accounts.
class TQorIbxAuthDataModule {
 public:
  // Reports an error that does not stop the work around it (a privilege
  // statement, a server account); by default it is logged and shown.
  using TErrorReporter = std::function<void(const std::exception& error)>;

  // Works on Connection, which stays open while the module lives. AppCode is
  // the program's code ("qv"); it is kept in lower case. The module loads the
  // definitions at once when the user may administer security.
  TQorIbxAuthDataModule(db::Database& connection, const std::string& appCode,
                        TServerAccountsFactory serverAccounts = ConnectionServerAccounts);
  ~TQorIbxAuthDataModule();
  TQorIbxAuthDataModule(const TQorIbxAuthDataModule&) = delete;
  TQorIbxAuthDataModule& operator=(const TQorIbxAuthDataModule&) = delete;

  const std::string& AppBaseName() const { return FAppBaseName; }
  // Whether the database is open on this computer's embedded engine, whose
  // log-in checks no password.
  bool OnEmbeddedEngine() const;
  void SetErrorReporter(TErrorReporter reporter) { FReportError = std::move(reporter); }

  // Rights questions.
  bool Permits(const std::string& rightCode);
  bool IsAppMember(const std::string& appCode);
  void FlushCaches();
  // Told on the main thread when a security administrator's save changed
  // the rights (the database's event "sy_ath_rights_changed"), after the
  // caches were emptied, so that every question is asked anew: the program
  // shows its commands again.
  void SetOnRightsChanged(std::function<void()> handler) { FOnRightsChanged = std::move(handler); }
  // What the event does: empties the caches and tells the handler; a user
  // given rights since his session began is told, once for those rights,
  // that they hold from his next open (the engine keeps, for a session, a
  // refusal it once gave).
  void RightsChanged();
  // The rights the user holds now and did not when the module was made, in
  // capitals; empty when they cannot be read.
  std::vector<std::string> RightsGainedSinceOpen();
  // Tells the user of the rights gained since his session began (once for
  // the same rights unless Again); answers whether he gained any.
  bool TellRightsGained(bool again);
  // The user's rights joined by ","; read once per module.
  void GetRightsForUser(const std::string& userCode, TStringList& list, std::string& text);

  // Loading and saving.
  void OpenData();
  void SaveAuthDefs();
  void CloseAuthDefs() {}
  void GetUsers();
  void GetGroups();
  void GetRights();
  void GetGroupRights();
  void GetUserGroups();
  void SaveUsers();
  void SaveGroups();
  void SaveUserGroups();
  void SaveGroupRights();
  // Brings the database's privileges in line with the saved rights, all or
  // nothing; raises EQorDetailedException in words when it cannot.
  void GrantDbRights();
  void SyncUsersFromIBSecurity();
  void SyncUsersToIBSecurity();

  // Queries on the loaded links: each fills List and answers it joined by ",".
  void GetGroupsforUser(const std::string& userCode, TStringList& list, std::string& text);
  void GetUsersforGroup(const std::string& groupCode, TStringList& list, std::string& text);
  void GetRightsforGroup(const std::string& groupCode, TStringList& list, std::string& text);
  void GetGroupsforRight(const std::string& rightCode, TStringList& list, std::string& text);

  // Edits of the loaded definitions, kept in memory until SaveAuthDefs.
  void SetUserGroupsByUser(const std::string& userCode, const TStringList& userGroups);
  void SetUserGroupsByGroup(const std::string& groupCode, const TStringList& groupUsers);
  void SetGroupRightsByGroup(const std::string& groupCode, const TStringList& groupRights);
  void SetGroupRightsByRight(const std::string& rightCode, const TStringList& rightGroups);
  void SetUsersByGroup(const std::string& groupCode);
  void SetUsersByRight(const std::string& rightCode);
  void SetUsertoChanged(const std::string& userCode);
  void SetGroupToChanged(const std::string& groupCode);
  void DeleteUser(const std::string& userCode);
  void DeleteGroup(const std::string& groupCode);

  TAuthUsersDataSet UsersCDS;
  TAuthGroupsDataSet GroupsCDS;
  TQorStringHolder shRights;       // right code=right name
  TQorStringHolder shUserGroups;   // user code=GROUP CODE
  TQorStringHolder shGroupRights;  // GROUP CODE=right code
  TQorStringHolder PasswordSH;     // USER CODE=password, until the next save
  TQorStringHolder PermissionsCache;
  TQorStringHolder AppsCache;

 private:
  // Users deleted with DeleteUser since the last load: the only ones whose
  // server accounts a save may delete.
  TStringList FDeletedUsers;
  // Each server account's shown first and last names as last loaded, by
  // upper-case user code: a save rewrites only the names edited since.
  std::map<std::string, std::pair<std::string, std::string>> FLoadedAccountNames;

  void ReportError(const std::exception& error);
  // Where the save steps write: the grant run's connection and transaction
  // during SaveAuthDefs, else the module's own.
  db::Database& SaveConnection();
  db::Transaction& SaveTransaction();
  // On a server: takes the right to create databases back from the security
  // administrators of the last grant run (Held) or of the tables before the
  // save (Before) who no longer are one, gives it to those not in Held who
  // now are; what the server refuses is reported in words.
  void FollowServerCreateRights(const std::set<std::string>& held, const std::set<std::string>& before);
  void ListenForRightsChanges();
  bool IsSecurityAdmin();
  void DeleteServerAccounts(IServerAccounts& accounts, const std::vector<db::ServerUser>& serverUsers);
  void WriteServerAccounts(IServerAccounts& accounts, const std::vector<db::ServerUser>& serverUsers);
  bool NamesEditedSinceLoad(const TAuthUser& user, const db::ServerUser& account) const;

  db::Database& FConnection;
  std::string FAppBaseName;
  TServerAccountsFactory FServerAccounts;
  TErrorReporter FReportError;
  std::unique_ptr<db::Transaction> FUserRightsTransaction;
  std::unique_ptr<db::Transaction> FAppsTransaction;
  std::unique_ptr<db::Transaction> FUserExistsTransaction;
  // Not the grant run's: that one needs a connection of its own with the
  // database's administrator role (RunPrivilegeGrants).
  std::unique_ptr<db::Transaction> FDBRightsTransaction;
  std::unique_ptr<db::Transaction> FLoadDataTransaction;
  db::Database* FSaveConnection = nullptr;
  db::Transaction* FSaveTransaction = nullptr;
  TStringList FUserRightsList;
  bool FUserRightsLoaded = false;
  std::function<void()> FOnRightsChanged;
  std::unique_ptr<db::DatabaseEvents> FRightsEvents;
  std::set<std::string> FRightsAtOpen;
  bool FRightsAtOpenKnown = false;
  std::vector<std::string> FGainedRightsTold;
};

// What a user given rights during his session is told.
std::string RightsGainedMessage(const std::vector<std::string>& rights);

// The rights module of the open database; nullptr while security is off or
// no database is open.
extern TQorIbxAuthDataModule* QorIbxAuthDataModule;
