#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/security/auth_transactions.h"
#include "foundation/services/security/privilege_grant_run.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "foundation/services/security/qor_ibx_auth_utils.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/db/transaction_scope.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

// Changes in Transaction. When the transaction is already active the work
// joins it and its owner ends it; otherwise the work is committed whole or
// rolled back whole.
template <typename Work>
void WriteWhole(db::Transaction& transaction, Work&& work) {
  if (transaction.Active()) {
    work();
    return;
  }
  db::TransactionScope scope(transaction);
  work();
  scope.Commit();
}

}  // namespace

void TQorIbxAuthDataModule::OpenData() {
  if (!FConnection.Connected() || !IsSecurityAdmin()) return;
  GetUsers();
  GetGroups();
  GetRights();
  GetGroupRights();
  GetUserGroups();
  // Passwords typed before are either on the server now or thrown away.
  PasswordSH.GetStrings().Clear();
  SyncUsersFromIBSecurity();
}

void TQorIbxAuthDataModule::SaveAuthDefs() {
  THourglassScope busy;
  if (!IsSecurityAdmin()) return;
  // Nothing planted may run as the security tables are written.
  SetDatabaseAsTheSchemaMadeIt(FConnection);
  WriteWhole(*FLoadDataTransaction, [&] {
    SaveUsers();
    SaveGroups();
    SaveUserGroups();
    SaveGroupRights();
  });
  // The server's accounts follow the saved users even when the privileges
  // could not: a deleted user's account goes; the save still fails.
  std::exception_ptr grantsFailed;
  try {
    GrantDbRights();
  } catch (const std::exception&) {
    grantsFailed = std::current_exception();
  }
  CloseAuthDefs();
  SyncUsersToIBSecurity();
  OpenData();
  if (grantsFailed) std::rethrow_exception(grantsFailed);
}

void TQorIbxAuthDataModule::GetUsers() {
  UsersCDS.EmptyDataSet();
  UsersCDS.Open();
  FDeletedUsers.Clear();
  ReadCommitted(*FLoadDataTransaction, [&] {
    db::Statement query(
        FConnection,
        "Select * from sy_ath_users where Lower(User_Code) not in (" + RestrictedUserClause() + ") order by User_Code",
        FLoadDataTransaction.get());
    for (query.Execute(); !query.Eof(); query.Next()) {
      TAuthUser user;
      user.UserCode = query.FieldByName("USER_CODE").AsString();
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
      if (!BelongsToApp(code, FAppBaseName)) continue;
      TAuthGroup group;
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
  auto codeOf = [](const std::string& line) { return UpperCase(line.substr(0, line.find('='))); };
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const std::string& a, const std::string& b) { return codeOf(a) < codeOf(b); });
  for (const std::string& line : lines) {
    bool known = false;
    for (int index = 0; index < rights.Count() && !known; ++index) known = SameText(rights[index], line);
    if (!known) rights.Add(line);
  }
}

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

void TQorIbxAuthDataModule::GetUserGroups() {
  TStringList& lines = shUserGroups.GetStrings();
  lines.Clear();
  ReadCommitted(*FLoadDataTransaction, [&] {
    db::Statement query(FConnection, "Select * from SY_ATH_GROUPS_USERS Order By User_Code, Group_Code",
                        FLoadDataTransaction.get());
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string group = query.FieldByName("GROUP_CODE").AsString();
      if (BelongsToApp(group, FAppBaseName))
        lines.Add(query.FieldByName("USER_CODE").AsString() + "=" + UpperCase(group));
    }
  });
}

void TQorIbxAuthDataModule::SaveUsers() {
  if (!UsersCDS.Active()) return;
  WriteWhole(*FLoadDataTransaction, [&] {
    std::vector<std::string> removed;
    {
      db::Statement query(FConnection, "select * from sy_ath_users", FLoadDataTransaction.get());
      for (query.Execute(); !query.Eof(); query.Next()) {
        const std::string code = query.FieldByName("USER_CODE").AsString();
        if (!UsersCDS.Locate(code) && !IsRestrictedUser(code)) removed.push_back(code);
      }
    }
    for (const std::string& code : removed)
      ExecuteAuthSql(FConnection, *FLoadDataTransaction, "delete from sy_ath_users WHERE User_Code = :UserCode",
                     {{"UserCode", code}});
    for (const TAuthUser& user : UsersCDS.Rows()) {
      if (IsRestrictedUser(user.UserCode) || !user.IsChanged) continue;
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
      if (!exists)
        ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                       "insert into sy_ath_users (User_Code, First_Name, Last_Name) "
                       "values(:UserCode, :FirstName, :LastName)",
                       params);
      else
        ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                       "update sy_ath_users set First_Name = :FirstName, Last_Name = :LastName "
                       "WHERE User_Code = :UserCode",
                       params);
    }
  });
}

void TQorIbxAuthDataModule::SaveGroups() {
  if (!GroupsCDS.Active()) return;
  WriteWhole(*FLoadDataTransaction, [&] {
    std::vector<std::string> removed;
    {
      db::Statement query(FConnection, "select * from sy_ath_groups", FLoadDataTransaction.get());
      for (query.Execute(); !query.Eof(); query.Next()) {
        const std::string code = query.FieldByName("GROUP_CODE").AsString();
        if (!BelongsToApp(code, FAppBaseName) || LowerCase(Trim(code)) == SecurityAdminGroup) continue;
        if (!GroupsCDS.Locate(UpperCase(code))) removed.push_back(UpperCase(code));
      }
    }
    for (const std::string& code : removed)
      ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                     "delete from sy_ath_groups WHERE Upper(Group_Code) = :GroupCode", {{"GroupCode", code}});
    for (const TAuthGroup& group : GroupsCDS.Rows()) {
      if (!group.IsChanged) continue;
      const TAuthParams params = {{"GroupCode", group.GroupCode}, {"GroupName", group.GroupName}};
      if (group.IsNew)
        ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                       "insert into sy_ath_groups (Group_Code, Group_Name) values(:GroupCode, :GroupName)", params);
      else
        ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                       "update sy_ath_groups set Group_Name = :GroupName, Group_Code = :GroupCode "
                       "WHERE Upper(Group_Code) = :GroupCode",
                       params);
    }
  });
}

void TQorIbxAuthDataModule::SaveUserGroups() {
  WriteWhole(*FLoadDataTransaction, [&] {
    const std::string appLength = std::to_string(FAppBaseName.size());
    const TStringList& lines = shUserGroups.GetStrings();
    for (const TAuthUser& user : UsersCDS.Rows()) {
      if (IsRestrictedUser(user.UserCode) || !user.IsChanged) continue;
      ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                     "delete from sy_ath_groups_users WHERE User_Code = :UserCode and "
                     "Upper(SUBSTRING(Lower(Group_Code) FROM 1 FOR " +
                         appLength + ")) = :AppBaseName",
                     {{"UserCode", user.UserCode}, {"AppBaseName", UpperCase(FAppBaseName)}});
      for (int index = 0; index < lines.Count(); ++index) {
        if (lines.Names(index) != user.UserCode) continue;
        ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                       "insert into sy_ath_groups_users (Group_Code, User_Code) values(:GroupCode,:UserCode)",
                       {{"GroupCode", lines.ValueFromIndex(index)}, {"UserCode", user.UserCode}});
      }
    }
  });
}

void TQorIbxAuthDataModule::SaveGroupRights() {
  WriteWhole(*FLoadDataTransaction, [&] {
    const TStringList& lines = shGroupRights.GetStrings();
    for (TAuthGroup& group : GroupsCDS.MutableRows()) {
      if (!group.IsChanged) continue;
      ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                     "delete from sy_ath_groups_rights WHERE Upper(Group_Code) = :GroupCode",
                     {{"GroupCode", group.GroupCode}});
      group.IsChanged = false;
      for (int index = 0; index < lines.Count(); ++index) {
        if (lines.Names(index) != group.GroupCode) continue;
        const std::string right = lines.ValueFromIndex(index);
        db::Statement exists(FConnection,
                             "Select * from sy_ath_groups_Rights WHERE Upper(Group_Code) = :GroupCode "
                             "and Right_Code = :RightCode",
                             FLoadDataTransaction.get());
        SetAuthParams(exists, {{"GroupCode", group.GroupCode}, {"RightCode", right}});
        exists.Execute();
        if (!exists.Eof()) continue;
        exists.Close();
        ExecuteAuthSql(FConnection, *FLoadDataTransaction,
                       "insert into sy_ath_groups_Rights (Group_Code, Right_Code) values(:GroupCode,:RightCode)",
                       {{"GroupCode", group.GroupCode}, {"RightCode", right}});
      }
    }
  });
}

void TQorIbxAuthDataModule::GrantDbRights() {
  RunPrivilegeGrants(FConnection);
}
