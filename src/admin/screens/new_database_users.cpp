/*
 * Holds the users, memberships and typed passwords of a new database in memory, then carries them
 * to the database and its server. GetUsersFromIBSecurity makes the lists agree with a server's
 * accounts; SaveUsers checks them through RefusedRow and writes user rows, then memberships, in
 * the one transaction kept in IBTransaction; SyncUsersToIBSecurity takes the same list to the
 * server's accounts. Server accounts are reached through FServerAccounts, where null means there
 * are none to read or write. The two grant methods work on the connection they are given and leave
 * IBTransaction alone.
 */
#include "admin/screens/new_database_users.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/server_users.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

// The widths of the database's user code and names.
constexpr size_t UserCodeWidth = 31;
constexpr size_t UserNameWidth = 30;

// A missing option file reads as an empty password, the same as a missing key, so callers need
// only test for empty.
std::string NewDatabaseAccountPassword(const char* key) {
  return MachineOptionsFile ? MachineOptionsFile->ReadString(NewDatabaseSection, key, "") : std::string();
}

// Why the user's row does not fit the database's table; empty when it does.
std::string UnfitRow(const TAuthUser& user) {
  // Lengths are counted in bytes of the untrimmed text, and a value exactly at the limit fits: a
  // user code of 31 bytes passes, one of 32 is refused. The reason starts in lower case because
  // callers put their own words and the user's name before it.
  if (Trim(user.UserCode).empty()) return "the user has no user name.";
  if (user.UserCode.size() > UserCodeWidth)
    return "a user name has at most " + std::to_string(UserCodeWidth) + " characters.";
  for (const auto& [what, value] : {std::pair{"first name", &user.FirstName}, std::pair{"last name", &user.LastName}})
    if (value->size() > UserNameWidth)
      return std::string("the ") + what + " \"" + *value + "\" is longer than " + std::to_string(UserNameWidth) +
             " characters.";
  return {};
}

}  // namespace

// The account source is passed in, so the lists can be filled and synchronised through another
// IServerAccounts than the administrator's.
TQorNewDatabaseDataModule::TQorNewDatabaseDataModule(TServerAccountsFor serverAccounts)
    : FServerAccounts(std::move(serverAccounts)) {
  UsersCDS.Open();
}

// Null for an embedded server name, decided before any password is looked up, so the local engine
// never leads to a password request here.
std::unique_ptr<IServerAccounts> TQorNewDatabaseDataModule::AdministratorServerAccounts(const std::string& serverName) {
  if (IsEmbeddedServerName(serverName)) return nullptr;
  // The password of the server named, which the wizard's servers need not have chosen yet.
  TQorOsOptionsService options;
  options.SetSuite(DbAliasService ? DbAliasService->GetSuite() : std::string());
  options.SetServerName(serverName);
  db::ServiceLogin login;
  login.user = TQorOsOptionsService::GetFirebirdSysdba();
  login.password = options.AdministratorPassword();
  return ServerAccountsAs(std::move(login), serverName);
}

std::unique_ptr<IServerAccounts> TQorNewDatabaseDataModule::ServerAccountsAs(db::ServiceLogin login,
                                                                            const std::string& serverName) {
  return ServerAccountsOf(std::move(login), serverName);
}

// Running it again for another server updates the rows already listed and drops those the new
// server lacks. When FServerAccounts gives null, no account is read, so every row is removed and
// only the support user can remain.
void TQorNewDatabaseDataModule::GetUsersFromIBSecurity(const std::string& serverName) {
  std::vector<db::ServerUser> serverUsers;
  if (auto accounts = FServerAccounts(serverName)) serverUsers = accounts->List();
  std::vector<std::string> listed;
  for (const db::ServerUser& user : serverUsers) {
    if (IsRestrictedUser(user.userName)) continue;
    const std::string name = Trim(user.userName);
    TAuthUser read;
    read.UserCode = name;
    // A blank name is replaced by the account's user name, so an account JSMITH with no first or
    // last name is listed as JSMITH JSMITH.
    read.FirstName = Trim(user.firstName).empty() ? user.userName : user.firstName;
    read.LastName = Trim(user.lastName).empty() ? user.userName : user.lastName;
    // An account the database cannot hold is said and left out; the next follows.
    if (const std::string unfit = UnfitRow(read); !unfit.empty()) {
      MsgDlg("The server's account " + name + " is left out of the list: " + unfit, mtWarning, {mbOK}, 0);
      continue;
    }
    // Only accounts that passed both tests are recorded here. The removal below therefore also
    // takes out a row left from an earlier read whose account is now restricted or does not fit.
    // Upper case makes that comparison ignore case.
    listed.push_back(UpperCase(name));
    TAuthUser* row = UsersCDS.Locate(name);
    if (!row) {
      // A new row, which the save writes to the new database.
      TAuthUser added;
      added.UserCode = name;
      added.IsNew = true;
      row = &UsersCDS.Append(added);
    }
    row->FirstName = read.FirstName;
    row->LastName = read.LastName;
  }
  // Users the server lacks leave the list, typed ones included.
  auto& rows = UsersCDS.MutableRows();
  rows.erase(std::remove_if(rows.begin(), rows.end(),
                            [&](const TAuthUser& row) {
                              return std::find(listed.begin(), listed.end(), UpperCase(row.UserCode)) == listed.end();
                            }),
             rows.end());
  for (int i = GroupUsersCDS.Count() - 1; i >= 0; --i)
    if (!UsersCDS.Locate(GroupUsersCDS.Names(i))) GroupUsersCDS.Delete(i);
  if (UsersCDS.RecordCount() == 0 && !NewDatabaseAccountPassword(SupportPasswordKey).empty()) {
    TAuthUser support;
    support.UserCode = SupportUserCode;
    support.FirstName = SupportUserCode;
    support.LastName = SupportUserCode;
    support.IsChanged = true;
    support.IsNew = true;
    UsersCDS.Append(support);
    GroupUsersCDS.Add(std::string(SupportUserCode) + "=" + SupportGroup);
  }
}

// Defined here because the header only forward-declares db::Transaction, and destroying the
// unique_ptr needs the complete type.
TQorNewDatabaseDataModule::~TQorNewDatabaseDataModule() = default;

void TQorNewDatabaseDataModule::StartTransaction(db::Database& database) {
  CommitTransaction();
  IBTransaction = std::make_unique<db::Transaction>(database);
  // With nowait, a conflict with another transaction's lock raises an error at once instead of
  // blocking the wizard.
  IBTransaction->SetParams({"read_committed", "rec_version", "nowait"});
  IBTransaction->Start();
}

// The pointer is cleared even when the transaction was no longer active, so IBTransaction is null
// after each successful call. If Commit throws, the pointer stays set, and SaveUsers resets it in
// its handler.
void TQorNewDatabaseDataModule::CommitTransaction() {
  if (IBTransaction && IBTransaction->Active()) IBTransaction->Commit();
  IBTransaction.reset();
}

// Reports the first problem only, users before memberships. Restricted users are passed over in
// the first loop because SaveUsers writes no row for them; a membership of such a user is refused
// for the same reason.
std::string TQorNewDatabaseDataModule::RefusedRow() const {
  for (const TAuthUser& user : UsersCDS.Rows()) {
    if (IsRestrictedUser(user.UserCode)) continue;
    if (const std::string unfit = UnfitRow(user); !unfit.empty())
      return "The user " + user.UserCode + " cannot be saved: " + unfit +
             "  Edit the user, or delete him from the list.";
  }
  for (int i = 0; i < GroupUsersCDS.Count(); ++i) {
    const std::string user = GroupUsersCDS.Names(i);
    if (!UsersCDS.Locate(user) || IsRestrictedUser(user))
      return "The user " + user + " is given the group " + GroupUsersCDS.ValueFromIndex(i) +
             " but is not in the list of users.  Add him, or take the group away.";
  }
  return {};
}

void TQorNewDatabaseDataModule::SaveUsers(db::Database& database) {
  // Checked before the transaction starts, so a refusal here touches neither the database nor a
  // transaction that is still open.
  if (const std::string refused = RefusedRow(); !refused.empty()) throw std::runtime_error(refused);
  StartTransaction(database);
  db::Transaction& transaction = *IBTransaction;
  try {
    std::vector<std::string> stored;
    {
      // The user codes present at the start decide both which rows are deleted and whether a
      // listed user is inserted or updated. The inner block ends the query before the later
      // statements run.
      db::Statement query(database, "select user_code from sy_ath_users", &transaction);
      for (query.Execute(); !query.Eof(); query.Next()) stored.push_back(query.Fields(0).AsString());
    }
    std::vector<std::string> groups;
    {
      db::Statement query(database, "select upper(group_code) from sy_ath_groups", &transaction);
      for (query.Execute(); !query.Eof(); query.Next()) groups.push_back(query.Fields(0).AsString());
    }
    // Every group is checked before the first delete or insert. Both sides are in upper case, so a
    // membership in "admins" matches a stored group "Admins".
    for (int i = 0; i < GroupUsersCDS.Count(); ++i) {
      const std::string group = UpperCase(Trim(GroupUsersCDS.ValueFromIndex(i)));
      if (std::find(groups.begin(), groups.end(), group) == groups.end())
        throw std::runtime_error("The user " + GroupUsersCDS.Names(i) + " is given the group " + group +
                                 ", which the new database does not hold.  Take the group away.");
    }
    for (const std::string& code : stored) {
      // Rows the new database came with are removed when the list lacks them, but restricted users
      // keep theirs.
      if (UsersCDS.Locate(code) || IsRestrictedUser(code)) continue;
      db::Statement remove(database, "delete from sy_ath_users where user_code = :UserCode", &transaction);
      remove.ParamByName("UserCode").SetString(code);
      remove.Execute();
    }
    for (const TAuthUser& user : UsersCDS.Rows()) {
      if (IsRestrictedUser(user.UserCode)) continue;
      // A user typed or edited, or given a group (his memberships need his
      // row), is written; a server account given no group is not made a user.
      bool grouped = false;
      for (int i = 0; i < GroupUsersCDS.Count() && !grouped; ++i)
        grouped = UpperCase(Trim(GroupUsersCDS.Names(i))) == UpperCase(Trim(user.UserCode));
      if (!user.IsChanged && !grouped) continue;
      // Insert or update is chosen by what the table held, not by the row's IsNew flag, so a row
      // marked new whose code is already stored is updated.
      const bool isNew = std::find(stored.begin(), stored.end(), user.UserCode) == stored.end();
      db::Statement write(database,
                          isNew ? "insert into sy_ath_users (user_code, first_name, last_name) "
                                  "values (:UserCode, :FirstName, :LastName)"
                                : "update sy_ath_users set first_name = :FirstName, last_name = :LastName "
                                  "where user_code = :UserCode",
                          &transaction);
      write.ParamByName("UserCode").SetString(user.UserCode);
      write.ParamByName("FirstName").SetString(user.FirstName);
      write.ParamByName("LastName").SetString(user.LastName);
      write.Execute();
    }
    // Memberships come after the user rows and share their transaction, so a failure in either
    // undoes both.
    SaveUserGroups(database, transaction);
    CommitTransaction();
  } catch (const std::exception& error) {
    IBTransaction.reset();  // rolls back
    LogException(error);
    throw;
  }
}

void TQorNewDatabaseDataModule::SaveUserGroups(db::Database& database, db::Transaction& transaction) {
  // Stored group codes are raised to upper case first, so that they agree with the upper-case
  // codes the memberships are written with.
  db::Statement upper(database, "update sy_ath_groups set group_code = upper(group_code)", &transaction);
  upper.Execute();
  for (int i = 0; i < GroupUsersCDS.Count(); ++i) {
    // Matching on both columns makes a repeated membership line harmless: the second run finds the
    // first one's row and adds none.
    db::Statement member(database,
                         "update or insert into sy_ath_groups_users (group_code, user_code) "
                         "values (:GroupCode, :UserCode) matching (group_code, user_code)",
                         &transaction);
    member.ParamByName("GroupCode").SetString(UpperCase(GroupUsersCDS.ValueFromIndex(i)));
    member.ParamByName("UserCode").SetString(GroupUsersCDS.Names(i));
    member.Execute();
  }
}

// The support and operator passwords come from the option file alone; one typed for either code is
// not consulted. For other users the first line matching without regard to case wins, and no match
// gives an empty password, with which SyncUsersToIBSecurity makes no new account.
std::string TQorNewDatabaseDataModule::PasswordOf(const std::string& userCode) const {
  if (SameText(userCode, SupportUserCode)) return NewDatabaseAccountPassword(SupportPasswordKey);
  if (SameText(userCode, OperatorUserCode)) return NewDatabaseAccountPassword(OperatorPasswordKey);
  for (int i = 0; i < PasswordSH.Count(); ++i)
    if (SameText(PasswordSH.Names(i), userCode)) return PasswordSH.ValueFromIndex(i);
  return {};
}

void TQorNewDatabaseDataModule::SyncUsersToIBSecurity(const std::string& serverName) {
  auto accounts = FServerAccounts(serverName);
  if (!accounts) return;
  // The accounts are read once, before any change, and each user is then matched against this
  // snapshot.
  const std::vector<db::ServerUser> listed = accounts->List();
  std::vector<TAuthUser> users = UsersCDS.Rows();
  // The operator is added to a copy of the rows, so he gets a server account without appearing in
  // the wizard's list or in what SaveUsers writes.
  if (!UsersCDS.Locate(OperatorUserCode)) users.push_back({OperatorUserCode, OperatorUserCode, OperatorUserCode});
  for (const TAuthUser& user : users) {
    // The server's own accounts are never written; the operator is made here.
    if (IsRestrictedUser(user.UserCode) && !SameText(user.UserCode, OperatorUserCode)) continue;
    db::ServerUser account;
    account.userName = user.UserCode;
    account.firstName = user.FirstName;
    account.lastName = user.LastName;
    account.password = PasswordOf(user.UserCode);
    const auto existing = std::find_if(listed.begin(), listed.end(), [&](const db::ServerUser& listedUser) {
      return SameText(listedUser.userName, user.UserCode);
    });
    if (existing != listed.end()) {
      // An account of the server's other databases keeps its standing there.
      account.admin = existing->admin;
      accounts->Modify(account);
    } else if (!account.password.empty()) {
      // A new account needs a password; without one it is not made.
      accounts->Add(account);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void TQorNewDatabaseDataModule::GrantRestoreRight(db::Database& database) {
  for (int i = 0; i < GroupUsersCDS.Count(); ++i) {
    if (!SameText(Trim(GroupUsersCDS.ValueFromIndex(i)), SecurityAdminGroup)) continue;
    std::string user = UpperCase(Trim(GroupUsersCDS.Names(i)));
    if (user.empty() || IsRestrictedUser(user)) continue;
    // The name goes into the statement as a quoted identifier, so each quote inside it is doubled.
    // For A"B the quote is found at 1, the text becomes A""B, and the search resumes at 3, past
    // both; resuming any earlier would find the second quote and never end.
    for (size_t quote = user.find('"'); quote != std::string::npos; quote = user.find('"', quote + 2))
      user.insert(quote, "\"");
    database.ExecuteImmediate("grant create database to user \"" + user + "\"");
  }
}

void TQorNewDatabaseDataModule::GrantDbRights(db::Database& database) {
  TQorIbxAuthDataModule rights(database, "qv");
  rights.GrantDbRights();
}
