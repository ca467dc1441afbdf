/*
 * Loads users, groups, rights and memberships from the security tables into the data module's data
 * sets and string lists, and writes edits back whole or not at all. OpenData fills them;
 * SaveAuthDefs runs the four Save methods inside the privilege grant run, whose connection and
 * transaction they reach through SaveConnection and SaveTransaction. Only groups whose code begins
 * with the application's base name are handled, so loading and saving must filter alike. After a
 * successful save the server's right to create databases is brought in line, the server accounts
 * are written, and everything is loaded afresh.
 */
#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/security/auth_transactions.h"
#include "foundation/services/security/privilege_grant_run.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "foundation/services/security/qor_ibx_auth_utils.h"
#include "ground/db/database.h"
#include "ground/db/database_location.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/db/transaction_scope.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

// Changes in Transaction. When the transaction is already active the work
// joins it and its owner ends it; otherwise the work is committed whole or
// rolled back whole.
template <typename Work>
void WriteWhole(db::Transaction& transaction, Work&& work) {
  // A caller's transaction is neither committed nor rolled back here, so several Save methods can
  // share one and succeed or fail together.
  if (transaction.Active()) {
    work();
    return;
  }
  db::TransactionScope scope(transaction);
  work();
  scope.Commit();
}

// The security administrators by name: by their groups as the tables hold
// them now or, with Held, as the last grant run left them.
std::set<std::string> SecurityAdministrators(db::Database& connection, bool held) {
  std::set<std::string> names;
  db::Transaction transaction(connection);
  // A read-only transaction that sees the latest committed record versions and does not wait for
  // other sessions' locks.
  transaction.SetParams({"read_committed", "rec_version", "nowait", "read"});
  transaction.Start();
  db::Statement query(connection,
                      held ? "select user_name from sy_ath_rights_held where right_code = 'sy_admin_auth'"
                           : "select user_name from sy_ath_user_classes where user_class = 'A'",
                      &transaction);
  for (query.Execute(); !query.Eof(); query.Next()) {
    const std::string name = Trim(query.Fields(0).AsString());
    // Names are trimmed so that those from the two tables compare equal when
    // FollowServerCreateRights sets them against each other. The set also drops duplicates.
    if (!name.empty() && !IsRestrictedUser(name)) names.insert(name);
  }
  query.Close();
  transaction.Commit();
  return names;
}

// Whether the server lets the user create databases.
bool MayCreateDatabases(db::Database& connection, const std::string& name) {
  // A new transaction for each call, so that a check made right after a grant or revoke does not
  // answer from an older view of the data.
  db::Transaction transaction(connection);
  transaction.SetParams({"read_committed", "rec_version", "nowait", "read"});
  transaction.Start();
  // rdb$database holds exactly one row, so the query gives one row when the right exists and none
  // otherwise; Eof alone is the answer. The name is compared as it is spelled, without folding its
  // case.
  db::Statement query(connection,
                      "select 1 from rdb$database where exists (select 1 from sec$db_creators c "
                      "where c.sec$user_type = 8 and c.sec$user = :name)",
                      &transaction);
  query.ParamByName("name").SetString(name);
  query.Execute();
  const bool may = !query.Eof();
  query.Close();
  transaction.Commit();
  return may;
}

// The users of the security tables the server lets create databases: a
// right the system gave an administrator that an earlier save could not take
// back stays among them until one can. Empty when they cannot be read.
std::set<std::string> CreatorsAmongUsers(db::Database& connection) {
  std::set<std::string> names;
  try {
    db::Transaction transaction(connection);
    transaction.SetParams({"read_committed", "rec_version", "nowait", "read"});
    transaction.Start();
    db::Statement query(connection,
                        "select trim(trailing from c.sec$user) from sec$db_creators c where c.sec$user_type = 8 "
                        "and exists (select 1 from SY_ATH_USERS u where upper(trim(u.USER_CODE)) = "
                        "trim(trailing from c.sec$user))",
                        &transaction);
    query.Execute();
    for (; !query.Eof(); query.Next())
      if (!IsRestrictedUser(query.Fields(0).AsString())) names.insert(query.Fields(0).AsString());
    query.Close();
    transaction.Commit();
  } catch (const std::exception& error) {
    // A failure is logged and not passed on: the tables are already saved by then, and the revokes
    // can still go by the held and earlier administrators.
    Log(std::string("The users the server lets create databases could not be read.\n") + error.what());
  }
  return names;
}

// Makes a delimited identifier for the grant and revoke statements, which cannot take the user as
// a parameter. Quotes inside the name are doubled, so a"b becomes "a""b" and cannot end the
// identifier early; the case of the name is kept.
std::string QuotedUser(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string JoinedUsers(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

}  // namespace

// Judges by the database name alone: one without a server part counts as embedded, and
// FollowServerCreateRights then has nothing to do.
bool TQorIbxAuthDataModule::OnEmbeddedEngine() const {
  return db::SplitDatabaseName(FConnection.DatabaseName()).server.empty();
}

// Revokes from those who are no longer administrators and grants to the new ones. With held and
// before both {ANN, BOB}, creators {DAN} and after {BOB, CAY}, ANN and DAN lose the right, CAY
// gets it and BOB is left alone. Grants are measured against held, not before, so an administrator
// the last grant run did not cover still gets the right.
void TQorIbxAuthDataModule::FollowServerCreateRights(const std::set<std::string>& held,
                                                     const std::set<std::string>& before) {
  if (OnEmbeddedEngine()) return;
  // Read here and not passed in, so the method must be called once the save is committed; earlier
  // it would see the old administrators.
  const std::set<std::string> after = SecurityAdministrators(FConnection, false);
  std::vector<std::string> notTaken, notGiven;
  std::string detail;
  // The server passes over a change its user may not make: what it holds
  // afterwards tells.
  const auto change = [&](const std::string& sql, const std::string& name, bool held,
                          std::vector<std::string>& failed) {
    try {
      FConnection.ExecuteImmediate(sql);
      if (MayCreateDatabases(FConnection, name) == held) return;
      detail += (detail.empty() ? "" : "\n") + name + ": the server kept what it had.";
    } catch (const std::exception& error) {
      detail += (detail.empty() ? "" : "\n") + name + ": " + error.what();
    }
    // Reached both when the server silently kept the old state and when the statement or the check
    // threw. One user's failure does not stop the changes for the others.
    failed.push_back(name);
  };
  // Someone may hold the right from the last grant run, from the groups as they stood before this
  // save, or from an earlier revoke that failed, so the candidates for a revoke are the union of
  // all three.
  std::set<std::string> were = held;
  were.insert(before.begin(), before.end());
  const std::set<std::string> creators = CreatorsAmongUsers(FConnection);
  were.insert(creators.begin(), creators.end());
  for (const std::string& name : were)
    if (after.count(name) == 0) change("revoke create database from user " + QuotedUser(name), name, false, notTaken);
  for (const std::string& name : after)
    if (held.count(name) == 0) change("grant create database to user " + QuotedUser(name), name, true, notGiven);
  // Repeats the option before each name: "--administrator" with ANN and BOB gives
  // "scripts/server-setup --administrator ANN --administrator BOB".
  const auto command = [](const char* option, const std::vector<std::string>& names) {
    std::string line = "scripts/server-setup";
    for (const std::string& name : names) line += std::string(" ") + option + " " + name;
    return line;
  };
  std::string said;
  if (!notTaken.empty())
    said += "The database server still lets " + JoinedUsers(notTaken) +
            " create databases, and so restore any backup into a database of his own: only the server's "
            "administrator may take that right away. On the server host, as root: \"" +
            command("--not-administrator", notTaken) + "\".";
  if (!notGiven.empty())
    said += std::string(said.empty() ? "" : "\r") + "The database server does not let " + JoinedUsers(notGiven) +
            " create databases, which a restore does: only the server's administrator may give that right. On the "
            "server host, as root: \"" +
            command("--administrator", notGiven) + "\".";
  // Failures are gathered into one message and handed to ReportError instead of being thrown,
  // because the tables are already saved and SaveAuthDefs still has to write the server accounts
  // and reload.
  if (!said.empty()) {
    Log(said + "\n" + detail);
    ReportError(EQorDetailedException(said, detail));
  }
}

void TQorIbxAuthDataModule::OpenData() {
  // Without a connection or the administrator's right, what was loaded before is left as it is.
  if (!FConnection.Connected() || !IsSecurityAdmin()) return;
  // GetUsers comes before SyncUsersFromIBSecurity because it empties the users data set, into
  // which the server's accounts are then merged.
  GetUsers();
  GetGroups();
  GetRights();
  GetGroupRights();
  GetUserGroups();
  // Passwords typed before are either on the server now or thrown away.
  PasswordSH.GetStrings().Clear();
  SyncUsersFromIBSecurity();
}

// Writes the tables and privileges first, and only then touches the server's rights and accounts,
// which are outside that transaction and could not be rolled back with it. If the grant run
// throws, none of the later steps happen.
void TQorIbxAuthDataModule::SaveAuthDefs() {
  THourglassScope busy;
  if (!IsSecurityAdmin()) return;
  // Nothing planted may run as the security tables are written.
  SetDatabaseAsTheSchemaMadeIt(FConnection);
  // Both sets must be taken before the grant run: the save changes the groups, and the run changes
  // the held rights. Afterwards there would be nothing left to tell who lost the right.
  const std::set<std::string> administratorsHeld = SecurityAdministrators(FConnection, true);
  const std::set<std::string> administrators = SecurityAdministrators(FConnection, false);
  // The tables and the privileges that follow from them are written in the
  // grant run's one transaction: a refused statement changes neither, and
  // the edits stay (with what marks them changed) for another try.
  const TAuthUsersDataSet users = UsersCDS;
  // SaveGroupRights clears IsChanged while the transaction is still open. Without this copy a
  // failed save would leave those groups marked as unchanged, and the next try would skip them.
  const TAuthGroupsDataSet groups = GroupsCDS;
  try {
    RunPrivilegeGrants(FConnection, [this](db::Database& grantor, db::Transaction& transaction) {
      // From here until the callback ends, SaveConnection and SaveTransaction lead to the grant
      // run's own objects, so the four methods need no parameters.
      FSaveConnection = &grantor;
      FSaveTransaction = &transaction;
      try {
        SaveUsers();
        SaveGroups();
        SaveUserGroups();
        SaveGroupRights();
      } catch (...) {
        // The pointers refer to objects lent for this call, so they are cleared on the failing way
        // out as well; a later save would otherwise write through a stale connection.
        FSaveConnection = nullptr;
        FSaveTransaction = nullptr;
        throw;
      }
      FSaveConnection = nullptr;
      FSaveTransaction = nullptr;
    });
  } catch (...) {
    UsersCDS = users;
    GroupsCDS = groups;
    throw;
  }
  CloseAuthDefs();
  // The server's right to create databases follows the security
  // administrators as the save left them.
  FollowServerCreateRights(administratorsHeld, administrators);
  // Must come before OpenData, which clears the typed passwords and, through GetUsers, the list of
  // deleted users; both are needed to write the accounts.
  SyncUsersToIBSecurity();
  OpenData();
}

// Outside a grant run the module's own connection serves, which lets a Save method also be called
// by itself.
db::Database& TQorIbxAuthDataModule::SaveConnection() {
  return FSaveConnection != nullptr ? *FSaveConnection : FConnection;
}

// Falls back to the load transaction. When that one is not active, WriteWhole starts and commits
// it for the single method that called.
db::Transaction& TQorIbxAuthDataModule::SaveTransaction() {
  return FSaveTransaction != nullptr ? *FSaveTransaction : *FLoadDataTransaction;
}

void TQorIbxAuthDataModule::GetUsers() {
  UsersCDS.EmptyDataSet();
  UsersCDS.Open();
  // A reload forgets pending deletions, so DeleteServerAccounts considers just the users deleted
  // since the last load.
  FDeletedUsers.Clear();
  ReadCommitted(*FLoadDataTransaction, [&] {
    db::Statement query(
        FConnection,
        "Select * from sy_ath_users where Lower(User_Code) not in (" + RestrictedUserClause() + ") order by User_Code",
        FLoadDataTransaction.get());
    for (query.Execute(); !query.Eof(); query.Next()) {
      TAuthUser user;
      // SaveUsers looks stored codes up by their trimmed form; a code kept with its padding could
      // be taken for a removed user.
      user.UserCode = Trim(query.FieldByName("USER_CODE").AsString());
      user.FirstName = query.FieldByName("FIRST_NAME").AsString();
      user.LastName = query.FieldByName("LAST_NAME").AsString();
      UsersCDS.Append(std::move(user));
    }
  });
}

void TQorIbxAuthDataModule::GetGroups() {
  GroupsCDS.EmptyDataSet();
  GroupsCDS.Open();
  ReadCommitted(*FLoadDataTransaction, [&] {
    db::Statement query(FConnection, "Select * from sy_ath_groups WHERE Group_Code <> 'sy_admins' order by Group_Code",
                        FLoadDataTransaction.get());
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string code = query.FieldByName("GROUP_CODE").AsString();
      // Groups of other applications never enter the data set. SaveGroups applies the same test,
      // or it would take them for removed and delete them.
      if (!BelongsToApp(code, FAppBaseName)) continue;
      TAuthGroup group;
      // With the base name "inv", a stored "inv_clerks" is held as "INV_CLERKS" and marked
      // changed, while a stored "INV_CLERKS" stays unmarked.
      group.GroupCode = UpperCase(code);
      group.GroupName = query.FieldByName("GROUP_NAME").AsString();
      // A code stored in mixed case is rewritten in upper case by the next save.
      group.IsChanged = group.GroupCode != code;
      GroupsCDS.Append(std::move(group));
    }
  });
}

void TQorIbxAuthDataModule::GetRights() {
  TStringList& rights = shRights.GetStrings();
  rights.Clear();
  std::vector<std::string> lines;
  ReadCommitted(*FLoadDataTransaction, [&] {
    db::Statement query(FConnection,
                        "Select * from sy_ath_rights WHERE right_code <> 'sy_admin_auth' order by Right_Code",
                        FLoadDataTransaction.get());
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string code = query.FieldByName("RIGHT_CODE").AsString();
      if (BelongsToApp(code, FAppBaseName)) lines.push_back(code + "=" + query.FieldByName("RIGHT_NAME").AsString());
    }
  });
  // The code is what stands before the first "=". The lines are sorted again by it in upper case,
  // since the query's order may depend on case; the stable sort keeps the query's order among
  // equal codes.
  auto codeOf = [](const std::string& line) { return UpperCase(line.substr(0, line.find('='))); };
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const std::string& a, const std::string& b) { return codeOf(a) < codeOf(b); });
  for (const std::string& line : lines) {
    // Whole lines are compared, so a right listed twice in different case is kept once, while one
    // code with two different names keeps both lines.
    bool known = false;
    for (int index = 0; index < rights.Count() && !known; ++index) known = SameText(rights[index], line);
    if (!known) rights.Add(line);
  }
}

// Builds lines such as "INV_CLERKS=inv_edit". The group is put in upper case because
// SaveGroupRights compares it exactly with GroupCode; the right keeps its stored spelling.
void TQorIbxAuthDataModule::GetGroupRights() {
  TStringList& lines = shGroupRights.GetStrings();
  lines.Clear();
  ReadCommitted(*FLoadDataTransaction, [&] {
    db::Statement query(FConnection, "Select * from SY_ATH_GROUPS_RIGHTS", FLoadDataTransaction.get());
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string group = query.FieldByName("GROUP_CODE").AsString();
      if (BelongsToApp(group, FAppBaseName))
        lines.Add(UpperCase(group) + "=" + query.FieldByName("RIGHT_CODE").AsString());
    }
  });
}

// Here the user is the name and the group the value, as in "ANN=INV_CLERKS", so SaveUserGroups can
// find a user's groups by name. The user's code is trimmed but keeps its case, as in GetUsers.
void TQorIbxAuthDataModule::GetUserGroups() {
  TStringList& lines = shUserGroups.GetStrings();
  lines.Clear();
  ReadCommitted(*FLoadDataTransaction, [&] {
    db::Statement query(FConnection, "Select * from SY_ATH_GROUPS_USERS Order By User_Code, Group_Code",
                        FLoadDataTransaction.get());
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string group = query.FieldByName("GROUP_CODE").AsString();
      if (BelongsToApp(group, FAppBaseName))
        lines.Add(Trim(query.FieldByName("USER_CODE").AsString()) + "=" + UpperCase(group));
    }
  });
}

void TQorIbxAuthDataModule::SaveUsers() {
  // With a data set that was not loaded, the comparison below would find each unrestricted stored
  // user missing and delete him.
  if (!UsersCDS.Active()) return;
  WriteWhole(SaveTransaction(), [&] {
    // Codes are collected first and deleted after the reading statement's block has ended, so no
    // row is deleted under an open cursor.
    std::vector<std::string> removed;
    {
      db::Statement query(SaveConnection(), "select * from sy_ath_users", &SaveTransaction());
      for (query.Execute(); !query.Eof(); query.Next()) {
        // The untrimmed code is kept for the delete, which matches it exactly; only the lookup
        // uses the trimmed form.
        const std::string code = query.FieldByName("USER_CODE").AsString();
        if (!UsersCDS.Locate(Trim(code)) && !IsRestrictedUser(code)) removed.push_back(code);
      }
    }
    for (const std::string& code : removed)
      ExecuteAuthSql(SaveConnection(), SaveTransaction(), "delete from sy_ath_users WHERE User_Code = :UserCode",
                     {{"UserCode", code}});
    for (const TAuthUser& user : UsersCDS.Rows()) {
      if (IsRestrictedUser(user.UserCode) || !user.IsChanged) continue;
      // Rows that are not new go straight to the update. A new one is looked up first, in a
      // separate transaction, so that a user someone else has added meanwhile is updated instead
      // of failing on the insert.
      bool exists = true;
      if (user.IsNew) {
        ReadCommitted(*FUserExistsTransaction, [&] {
          db::Statement query(FConnection, "select * from sy_ath_users WHERE User_Code = :UserCode",
                              FUserExistsTransaction.get());
          SetAuthParams(query, {{"UserCode", user.UserCode}});
          query.Execute();
          exists = !query.Eof();
        });
      }
      const TAuthParams params = {
          {"UserCode", user.UserCode}, {"FirstName", user.FirstName}, {"LastName", user.LastName}};
      // The update finds the user whatever the case or padding of the stored code, and changes the
      // names but not the code.
      if (!exists)
        ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                       "insert into sy_ath_users (User_Code, First_Name, Last_Name) "
                       "values(:UserCode, :FirstName, :LastName)",
                       params);
      else
        ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                       "update sy_ath_users set First_Name = :FirstName, Last_Name = :LastName "
                       "WHERE Upper(Trim(User_Code)) = Upper(Trim(:UserCode))",
                       params);
    }
  });
}

void TQorIbxAuthDataModule::SaveGroups() {
  if (!GroupsCDS.Active()) return;
  WriteWhole(SaveTransaction(), [&] {
    std::vector<std::string> removed;
    {
      db::Statement query(SaveConnection(), "select * from sy_ath_groups", &SaveTransaction());
      for (query.Execute(); !query.Eof(); query.Next()) {
        const std::string code = query.FieldByName("GROUP_CODE").AsString();
        // GetGroups leaves these groups out, so their absence from the data set does not mean that
        // they were removed.
        if (!BelongsToApp(code, FAppBaseName) || LowerCase(Trim(code)) == SecurityAdminGroup) continue;
        if (!GroupsCDS.Locate(UpperCase(code))) removed.push_back(UpperCase(code));
      }
    }
    for (const std::string& code : removed)
      ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                     "delete from sy_ath_groups WHERE Upper(Group_Code) = :GroupCode", {{"GroupCode", code}});
    // IsChanged is read but not cleared here: SaveGroupRights runs last, needs the same mark to
    // know whose rights to rewrite, and clears it.
    for (const TAuthGroup& group : GroupsCDS.Rows()) {
      if (!group.IsChanged) continue;
      const TAuthParams params = {{"GroupCode", group.GroupCode}, {"GroupName", group.GroupName}};
      if (group.IsNew)
        ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                       "insert into sy_ath_groups (Group_Code, Group_Name) values(:GroupCode, :GroupName)", params);
      else
        ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                       "update sy_ath_groups set Group_Name = :GroupName, Group_Code = :GroupCode "
                       "WHERE Upper(Group_Code) = :GroupCode",
                       params);
    }
  });
}

// Replaces the memberships of each changed user: all of his within this application are deleted,
// then the listed ones inserted. It runs after SaveUsers and SaveGroups, so the rows it refers to
// are already written.
void TQorIbxAuthDataModule::SaveUserGroups() {
  WriteWhole(SaveTransaction(), [&] {
    const std::string appLength = std::to_string(FAppBaseName.size());
    const TStringList& lines = shUserGroups.GetStrings();
    for (const TAuthUser& user : UsersCDS.Rows()) {
      // The mark on users is left set, as WriteServerAccounts tests it again after the save.
      if (IsRestrictedUser(user.UserCode) || !user.IsChanged) continue;
      // Compares just the beginning of the group code: with the base name "inv" the length is 3,
      // and "inv_clerks" is cut to "INV". Memberships in other applications' groups stay.
      ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                     "delete from sy_ath_groups_users WHERE Upper(Trim(User_Code)) = Upper(Trim(:UserCode)) and "
                     "Upper(SUBSTRING(Lower(Group_Code) FROM 1 FOR " +
                         appLength + ")) = :AppBaseName",
                     {{"UserCode", user.UserCode}, {"AppBaseName", UpperCase(FAppBaseName)}});
      for (int index = 0; index < lines.Count(); ++index) {
        if (lines.Names(index) != user.UserCode) continue;
        ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                       "insert into sy_ath_groups_users (Group_Code, User_Code) values(:GroupCode,:UserCode)",
                       {{"GroupCode", lines.ValueFromIndex(index)}, {"UserCode", user.UserCode}});
      }
    }
  });
}

void TQorIbxAuthDataModule::SaveGroupRights() {
  WriteWhole(SaveTransaction(), [&] {
    const TStringList& lines = shGroupRights.GetStrings();
    for (TAuthGroup& group : GroupsCDS.MutableRows()) {
      if (!group.IsChanged) continue;
      ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                     "delete from sy_ath_groups_rights WHERE Upper(Group_Code) = :GroupCode",
                     {{"GroupCode", group.GroupCode}});
      // Cleared before the commit; SaveAuthDefs puts the mark back if the grant run fails.
      group.IsChanged = false;
      for (int index = 0; index < lines.Count(); ++index) {
        if (lines.Names(index) != group.GroupCode) continue;
        const std::string right = lines.ValueFromIndex(index);
        // The group's rights were deleted just above, so a row found here was inserted by an
        // earlier line of this loop: a right listed twice is written once.
        db::Statement exists(SaveConnection(),
                             "Select * from sy_ath_groups_Rights WHERE Upper(Group_Code) = :GroupCode "
                             "and Right_Code = :RightCode",
                             &SaveTransaction());
        SetAuthParams(exists, {{"GroupCode", group.GroupCode}, {"RightCode", right}});
        exists.Execute();
        if (!exists.Eof()) continue;
        exists.Close();
        ExecuteAuthSql(SaveConnection(), SaveTransaction(),
                       "insert into sy_ath_groups_Rights (Group_Code, Right_Code) values(:GroupCode,:RightCode)",
                       {{"GroupCode", group.GroupCode}, {"RightCode", right}});
      }
    }
  });
}

// Runs the grants with no work of its own to save, so the privileges follow the tables as they
// stand and pending edits are not written.
void TQorIbxAuthDataModule::GrantDbRights() {
  RunPrivilegeGrants(FConnection);
}
