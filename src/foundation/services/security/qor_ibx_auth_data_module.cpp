/*
 * Answers what the logged-in user may do and holds the security definitions in memory while they
 * are edited. A question goes to a cache first and to the database only when the cache has no
 * answer; the database's rights event empties the caches and compares the rights held now with
 * those read in the constructor. The links between users, groups and rights are name=value lines,
 * which one helper reads from either side and another removes. Edits stay in these lines and in
 * the user and group sets, whose entries are marked as changed.
 */
#include "foundation/services/security/qor_ibx_auth_data_module.h"

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/security/auth_transactions.h"
#include "foundation/services/security/held_right.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "foundation/services/security/qor_ibx_auth_utils.h"
#include "ground/db/database.h"
#include "ground/db/database_events.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/text_basics.h"

TQorIbxAuthDataModule* QorIbxAuthDataModule = nullptr;

namespace {

// Fills List with one side of the lines (their values when TakeValue, else
// their names) where Matches(other side, item) holds; answers them joined by ",".
std::string FillList(const TStringList& lines, TStringList& list, bool takeValue,
                     const std::function<bool(const std::string& key, const std::string& item)>& matches) {
  // List is emptied before the lines are read, so it must not be the same object as Lines. With
  // ann=G1 and ann=G2, TakeValue and a match on ann, List gets G1 and G2 and the answer is
  // "G1,G2".
  list.Clear();
  std::string text;
  for (int index = 0; index < lines.Count(); ++index) {
    const std::string key = takeValue ? lines.Names(index) : lines.ValueFromIndex(index);
    const std::string item = takeValue ? lines.ValueFromIndex(index) : lines.Names(index);
    if (!matches(key, item)) continue;
    list.Add(item);
    if (!text.empty()) text += ",";
    text += item;
  }
  return text;
}

// Removes the lines whose name (or value) is Code, compared exactly or
// without regard to case; answers the other side of each removed line.
TStringList RemoveLines(TStringList& lines, const std::string& code, bool byValue, bool ignoreCase) {
  TStringList removed;
  // Runs from the end so that a deletion does not shift the lines still to be looked at; the
  // removed items therefore come out in reverse order.
  for (int index = lines.Count() - 1; index >= 0; --index) {
    const std::string key = byValue ? lines.ValueFromIndex(index) : lines.Names(index);
    if (ignoreCase ? SameText(key, code) : key == code) {
      removed.Add(byValue ? lines.Names(index) : lines.ValueFromIndex(index));
      lines.Delete(index);
    }
  }
  return removed;
}

void ShowAndLog(const std::exception& error) {
  LogException(error);
  MsgDlg(error.what(), mtError, {mbOK}, 0);
}

}  // namespace

TQorIbxAuthDataModule::TQorIbxAuthDataModule(db::Database& connection, const std::string& appCode,
                                             TServerAccountsFactory serverAccounts)
    : FConnection(connection),
      FAppBaseName(LowerCase(Trim(appCode))),
      FServerAccounts(std::move(serverAccounts)),
      FReportError(ShowAndLog),
      FUserRightsTransaction(NewAuthTransaction(connection)),
      FAppsTransaction(NewAuthTransaction(connection)),
      FUserExistsTransaction(NewAuthTransaction(connection)),
      FDBRightsTransaction(NewAuthTransaction(connection)),
      FLoadDataTransaction(NewAuthTransaction(connection)) {
  FDeletedUsers.SetCaseSensitive(true);
  UsersCDS.Open();
  GroupsCDS.Open();
  // These rights are the base that later gains are measured against. A failed read does not stop
  // the module from being made: FRightsAtOpenKnown stays false, and RightsGainedSinceOpen then
  // answers nothing instead of calling every right new.
  try {
    ReadCommitted(*FUserRightsTransaction,
                  [&] { FRightsAtOpen = ConnectedUserRights(FConnection, *FUserRightsTransaction); });
    FRightsAtOpenKnown = true;
  } catch (const std::exception& error) {
    LogException(error);
  }
  ListenForRightsChanges();
  OpenData();
}

TQorIbxAuthDataModule::~TQorIbxAuthDataModule() {
  // Goes first because its handler holds this module and uses FRightsAtOpen and FGainedRightsTold,
  // which are declared after it and would otherwise be destroyed before it.
  FRightsEvents.reset();
  // Cleared only while it still points here, so that another module already put in its place is
  // kept.
  if (QorIbxAuthDataModule == this) QorIbxAuthDataModule = nullptr;
}

void TQorIbxAuthDataModule::ListenForRightsChanges() {
  try {
    FRightsEvents = std::make_unique<db::DatabaseEvents>(FConnection);
    FRightsEvents->SetEvents({RightsChangedEvent});
    FRightsEvents->SetHandler([this](const std::string&, int) { RightsChanged(); });
    FRightsEvents->Register();
  } catch (const std::exception& error) {
    // Without the event the rights are read again when the database opens
    // again; the database refuses the writes they no longer allow.
    FRightsEvents.reset();
    LogException(error);
  }
}

void TQorIbxAuthDataModule::RightsChanged() {
  // The caches and the loaded flag are reset before the handler runs, since the handler may ask
  // for rights at once and would otherwise get the old answers. The message comes last, so that
  // the program has been told before a dialog waits for the user.
  FlushCaches();
  FUserRightsLoaded = false;
  if (FOnRightsChanged) FOnRightsChanged();
  TellRightsGained(false);
}

bool TQorIbxAuthDataModule::TellRightsGained(bool again) {
  const std::vector<std::string> gained = RightsGainedSinceOpen();
  if (gained.empty()) return false;
  // Both lists come from a sorted set, so equal rights compare equal whatever order they were
  // given in. After a message for A, a second event with A alone stays quiet, while one with A and
  // B shows both.
  if (again || gained != FGainedRightsTold) MsgDlg(RightsGainedMessage(gained), mtInformation, TMsgDlgButtons{mbOK}, 0);
  FGainedRightsTold = gained;
  return true;
}

std::vector<std::string> TQorIbxAuthDataModule::RightsGainedSinceOpen() {
  if (!FRightsAtOpenKnown || !FConnection.Connected()) return {};
  std::set<std::string> now;
  try {
    ReadCommitted(*FUserRightsTransaction, [&] { now = ConnectedUserRights(FConnection, *FUserRightsTransaction); });
  } catch (const std::exception& error) {
    LogException(error);
    return {};
  }
  std::vector<std::string> gained;
  // Only additions count: with A and B at the start and B and C now, the answer is C, and the loss
  // of A is not mentioned.
  for (const std::string& right : now)
    if (FRightsAtOpen.count(right) == 0) gained.push_back(right);
  return gained;
}

std::string RightsGainedMessage(const std::vector<std::string>& rights) {
  std::string names;
  for (const std::string& right : rights) names += (names.empty() ? "" : ", ") + right;
  return "An administrator has given you more rights (" + names +
         "). They hold once you open the database again: close it and log in again with File > Open. Until "
         "then the database refuses what they allow.";
}

void TQorIbxAuthDataModule::ReportError(const std::exception& error) {
  if (FReportError) FReportError(error);
}

bool TQorIbxAuthDataModule::IsSecurityAdmin() {
  return Permits(SecurityAdminRight);
}

// A refusal is cached like a permission, so a right given later shows only after FlushCaches. When
// the read raises, nothing is stored and the next call asks the database again.
bool TQorIbxAuthDataModule::Permits(const std::string& rightCode) {
  TStringList& cache = PermissionsCache.GetStrings();
  const int cached = cache.IndexOfName(rightCode);
  if (cached >= 0) return cache.ValueFromIndex(cached) == BooleanToStr(true);

  bool held = false;
  ReadCommitted(*FUserRightsTransaction,
                [&] { held = ConnectedUserHoldsRight(FConnection, *FUserRightsTransaction, rightCode); });
  cache.SetValue(UpperCase(rightCode), BooleanToStr(held));
  return held;
}

bool TQorIbxAuthDataModule::IsAppMember(const std::string& appCode) {
  TStringList& cache = AppsCache.GetStrings();
  const int cached = cache.IndexOfName(appCode);
  if (cached >= 0) return cache.ValueFromIndex(cached) == BooleanToStr(true);

  bool member = false;
  ReadCommitted(*FAppsTransaction, [&] {
    db::Statement query(FConnection, "select in_suite_group from sy_ath_check_app_groupsyn(:app_code)",
                        FAppsTransaction.get());
    SetAuthParams(query, {{"app_code", appCode}});
    query.Execute();
    // No row counts as not a member, and that answer is cached too.
    member = !query.Eof() && query.FieldByName("IN_SUITE_GROUP").AsString() == "Y";
    query.Close();
  });
  cache.SetValue(appCode, BooleanToStr(member));
  return member;
}

void TQorIbxAuthDataModule::FlushCaches() {
  PermissionsCache.GetStrings().Clear();
  AppsCache.GetStrings().Clear();
}

void TQorIbxAuthDataModule::GetRightsForUser(const std::string& userCode, TStringList& /*list*/, std::string& text) {
  // The list outlives FlushCaches; only RightsChanged makes it be read again. The flag is set
  // after the whole read, so a read that raised is repeated, and the list is cleared first so that
  // no right appears twice.
  if (!FUserRightsLoaded) {
    FUserRightsList.Clear();
    ReadCommitted(*FUserRightsTransaction, [&] {
      db::Statement query(FConnection,
                          "Select * from sy_ath_user_rights WHERE User_Code = :UserCode order by Right_Code",
                          FUserRightsTransaction.get());
      SetAuthParams(query, {{"UserCode", userCode}});
      for (query.Execute(); !query.Eof(); query.Next()) FUserRightsList.Add(query.FieldByName("RIGHT_CODE").AsString());
      query.Close();
    });
    FUserRightsLoaded = true;
  }
  text.clear();
  for (int index = 0; index < FUserRightsList.Count(); ++index) {
    if (!text.empty()) text += ",";
    text += FUserRightsList[index];
  }
}

// Keeps only groups that BelongsToApp accepts for this program, as GetGroupsforRight does; the two
// queries that start from a group do not filter. User codes are compared exactly here, case
// included.
void TQorIbxAuthDataModule::GetGroupsforUser(const std::string& userCode, TStringList& list, std::string& text) {
  text = FillList(shUserGroups.GetStrings(), list, true, [&](const std::string& user, const std::string& group) {
    return user == userCode && BelongsToApp(group, FAppBaseName);
  });
}

void TQorIbxAuthDataModule::GetUsersforGroup(const std::string& groupCode, TStringList& list, std::string& text) {
  text = FillList(shUserGroups.GetStrings(), list, false,
                  [&](const std::string& group, const std::string&) { return group == groupCode; });
}

void TQorIbxAuthDataModule::GetRightsforGroup(const std::string& groupCode, TStringList& list, std::string& text) {
  text = FillList(shGroupRights.GetStrings(), list, true,
                  [&](const std::string& group, const std::string&) { return group == groupCode; });
}

void TQorIbxAuthDataModule::GetGroupsforRight(const std::string& rightCode, TStringList& list, std::string& text) {
  text = FillList(shGroupRights.GetStrings(), list, false, [&](const std::string& right, const std::string& group) {
    return right == rightCode && BelongsToApp(group, FAppBaseName);
  });
}

// UserGroups holds user=GROUP lines, the form shUserGroups keeps, so they are added unchanged.
// They replace the user's former lines whatever the case of his code.
void TQorIbxAuthDataModule::SetUserGroupsByUser(const std::string& userCode, const TStringList& userGroups) {
  TStringList& lines = shUserGroups.GetStrings();
  RemoveLines(lines, userCode, false, true);
  for (int index = 0; index < userGroups.Count(); ++index) {
    lines.Add(userGroups[index]);
    SetUsertoChanged(userGroups.Names(index));
  }
  // Marks the user even when UserGroups is empty, so that losing his last group counts as a
  // change.
  SetUsertoChanged(userCode);
}

// GroupUsers holds the lines the other way round, so each is turned before it is added: G1=ann
// becomes ann=G1.
void TQorIbxAuthDataModule::SetUserGroupsByGroup(const std::string& groupCode, const TStringList& groupUsers) {
  TStringList& lines = shUserGroups.GetStrings();
  RemoveLines(lines, groupCode, true, false);
  for (int index = 0; index < groupUsers.Count(); ++index) {
    const std::string user = groupUsers.ValueFromIndex(index);
    lines.Add(user + "=" + groupUsers.Names(index));
    SetUsertoChanged(user);
  }
}

// GroupRights already has the GROUP=right form of shGroupRights and is added as it is, in place of
// the group's former lines.
void TQorIbxAuthDataModule::SetGroupRightsByGroup(const std::string& groupCode, const TStringList& groupRights) {
  TStringList& lines = shGroupRights.GetStrings();
  RemoveLines(lines, groupCode, false, true);
  for (int index = 0; index < groupRights.Count(); ++index) {
    lines.Add(groupRights[index]);
    SetGroupToChanged(groupRights.Names(index));
  }
}

void TQorIbxAuthDataModule::SetGroupRightsByRight(const std::string& rightCode, const TStringList& rightGroups) {
  TStringList& lines = shGroupRights.GetStrings();
  const TStringList formerGroups = RemoveLines(lines, rightCode, true, false);
  // The former groups are marked as well as the new ones: a group that loses the right is no
  // longer in RightGroups and would otherwise go unmarked. One that keeps it is marked twice,
  // which does no harm.
  for (int index = 0; index < formerGroups.Count(); ++index) SetGroupToChanged(formerGroups[index]);
  for (int index = 0; index < rightGroups.Count(); ++index) {
    const std::string group = rightGroups.ValueFromIndex(index);
    lines.Add(group + "=" + rightGroups.Names(index));
    SetGroupToChanged(group);
  }
}

// Finds the users through the links loaded at that moment, so it must run before the group's lines
// are removed; afterwards it marks nobody.
void TQorIbxAuthDataModule::SetUsersByGroup(const std::string& groupCode) {
  TStringList users;
  std::string text;
  GetUsersforGroup(groupCode, users, text);
  for (int index = 0; index < users.Count(); ++index) SetUsertoChanged(users[index]);
}

// Follows two links: with G1=r1 and ann=G1, a call for r1 marks ann. A user in two groups that
// hold the right is simply marked twice.
void TQorIbxAuthDataModule::SetUsersByRight(const std::string& rightCode) {
  const TStringList& lines = shGroupRights.GetStrings();
  for (int index = 0; index < lines.Count(); ++index)
    if (lines.ValueFromIndex(index) == rightCode) SetUsersByGroup(lines.Names(index));
}

// A code that is not among the loaded users is passed over silently, so callers need not check
// their lines first; SetGroupToChanged does the same for groups.
void TQorIbxAuthDataModule::SetUsertoChanged(const std::string& userCode) {
  if (TAuthUser* user = UsersCDS.Locate(userCode)) user->IsChanged = true;
}

void TQorIbxAuthDataModule::SetGroupToChanged(const std::string& groupCode) {
  if (TAuthGroup* group = GroupsCDS.Locate(groupCode)) group->IsChanged = true;
}

void TQorIbxAuthDataModule::DeleteUser(const std::string& userCode) {
  // A blank or restricted code is ignored without an error, before anything is touched.
  if (Trim(userCode).empty() || IsRestrictedUser(userCode)) return;
  // The code is noted only when a loaded user was really deleted, and only once, because this list
  // decides which server accounts a save may delete. The user's group links go in either case.
  if (UsersCDS.Delete(userCode) && FDeletedUsers.IndexOf(userCode) < 0) FDeletedUsers.Add(userCode);
  RemoveLines(shUserGroups.GetStrings(), userCode, false, false);
}

void TQorIbxAuthDataModule::DeleteGroup(const std::string& groupCode) {
  // The security administrators' group cannot be deleted, whatever the case or surrounding blanks
  // of the code.
  if (Trim(groupCode).empty() || LowerCase(Trim(groupCode)) == SecurityAdminGroup) return;
  GroupsCDS.Delete(groupCode);
  // Both link lists are cleared of the group, as a value in the first and as a name in the second,
  // so that no line is left naming it under this exact code.
  RemoveLines(shUserGroups.GetStrings(), groupCode, true, false);
  RemoveLines(shGroupRights.GetStrings(), groupCode, false, false);
}
