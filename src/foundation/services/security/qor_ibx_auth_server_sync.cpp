/*
 * Keeps the users data set and the database server's accounts in step. Loading merges the server's
 * accounts into the rows already read from the security tables and remembers the names it showed;
 * saving compares against those names, so an account is written only for edits made here. Accounts
 * are reached through the object that the FServerAccounts factory makes, and without one both
 * directions do nothing. A failure on a single account is reported and the remaining accounts are
 * still handled.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database_error.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/text_basics.h"

namespace {

// Ignores case, and returns null when there is no such account. The pointer leads into the given
// vector, so it is good only as long as that vector is neither changed nor destroyed.
const db::ServerUser* FindServerUser(const std::vector<db::ServerUser>& serverUsers, const std::string& userCode) {
  for (const db::ServerUser& user : serverUsers)
    if (SameText(user.userName, userCode)) return &user;
  return nullptr;
}

// The users data set shows an account's missing name as the user's name.
std::string ShownName(const std::string& name, const std::string& userName) {
  return name.empty() ? userName : name;
}

bool ShowsAccountNames(const TAuthUser& user, const db::ServerUser& account) {
  return user.FirstName == ShownName(account.firstName, account.userName) &&
         user.LastName == ShownName(account.lastName, account.userName);
}

// The action is the participle used in the message: "added", "deleted", "changed" or "loaded". A
// refusal for lack of permission gets advice on who can act; other errors get the general
// sentence. In both cases the original text is kept as the detail.
EQorDetailedException AccountError(const std::string& action, const std::string& userName,
                                   const std::exception& error) {
  // The server's accounts are its administrator's to make and change.
  const auto* refused = dynamic_cast<const db::EDatabaseError*>(&error);
  // The engine names the refusal after the failed step ("add record error").
  if (refused != nullptr &&
      (refused->IsNoPermission() || std::string(refused->what()).find("no permission for") != std::string::npos)) {
    const std::string verb = action == "added" ? "make" : action == "deleted" ? "delete" : "change";
    std::string said = "The database server did not let you " + verb + " the account of user " + userName +
                       ": only the server's administrator (SYSDBA) may " + verb + " server accounts.";
    // The security tables are committed before the accounts are written, so after a refused add
    // the user exists in the database without a login.
    if (action == "added")
      said += " " + userName +
              " is saved in this database, but cannot log in until his account is made: log in "
              "as SYSDBA, give " +
              userName +
              " his password again and Apply, or ask the server's administrator "
              "to make the account.";
    return EQorDetailedException(said, error.what());
  }
  return EQorDetailedException("The database server's account of user " + userName + " could not be " + action + ".",
                               error.what());
}

// The users data set's fields: a server user whose code or names do not fit
// cannot be posted.
constexpr std::size_t UserCodeWidth = 31;
constexpr std::size_t UserNameWidth = 30;

// The limits are inclusive: a code of 31 passes and one of 32 throws. The text thrown becomes the
// detail of the error that SyncUsersFromIBSecurity reports.
void CheckPostableUser(const TAuthUser& user) {
  if (Trim(user.UserCode).empty()) throw std::invalid_argument("The user has no name.");
  if (user.UserCode.size() > UserCodeWidth)
    throw std::invalid_argument("The user name is longer than " + std::to_string(UserCodeWidth) + " characters.");
  if (user.FirstName.size() > UserNameWidth || user.LastName.size() > UserNameWidth)
    throw std::invalid_argument("The first or last name is longer than " + std::to_string(UserNameWidth) +
                                " characters.");
}

}  // namespace

void TQorIbxAuthDataModule::SyncUsersFromIBSecurity() {
  // The factory may be unset or may return nothing; either way the users stay as the tables gave
  // them.
  std::unique_ptr<IServerAccounts> accounts = FServerAccounts ? FServerAccounts(FConnection) : nullptr;
  if (!accounts) return;
  // The tag is 1 while accounts are being merged and returns to 0 on both ways out, including when
  // listing them throws.
  UsersCDS.SetTag(1);
  FLoadedAccountNames.clear();
  try {
    for (const db::ServerUser& serverUser : accounts->List()) {
      if (IsRestrictedUser(serverUser.userName)) continue;
      TAuthUser user;
      user.UserCode = Trim(serverUser.userName);
      user.FirstName = ShownName(serverUser.firstName, serverUser.userName);
      user.LastName = ShownName(serverUser.lastName, serverUser.userName);
      // A user that cannot be taken is reported and left out; the others load.
      try {
        CheckPostableUser(user);
      } catch (const std::exception& error) {
        ReportError(AccountError("loaded", serverUser.userName, error));
        continue;
      }
      // Remembers the names as shown, for NamesEditedSinceLoad. It has to happen before the row is
      // moved into the data set below, and the key is in upper case so that spelling does not
      // matter.
      FLoadedAccountNames[UpperCase(user.UserCode)] = {user.FirstName, user.LastName};
      // The account of a user the database names in another case is his.
      TAuthUser* known = UsersCDS.Locate(user.UserCode);
      // An exact match found by Locate wins; otherwise the first row that differs only in case is
      // taken, which avoids a second row for the same person.
      for (TAuthUser& row : UsersCDS.MutableRows())
        if (known == nullptr && SameText(row.UserCode, user.UserCode)) known = &row;
      if (known != nullptr) {
        // The server's names replace those from the tables, but the row is not marked changed, so
        // this alone does not cause a write on the next save.
        known->FirstName = user.FirstName;
        known->LastName = user.LastName;
      } else {
        // An account the tables do not know is marked new and changed, so the next save inserts it
        // into the security tables.
        user.IsChanged = true;
        user.IsNew = true;
        UsersCDS.Append(std::move(user));
      }
    }
  } catch (...) {
    UsersCDS.SetTag(0);
    throw;
  }
  UsersCDS.SetTag(0);
}

void TQorIbxAuthDataModule::SyncUsersToIBSecurity() {
  std::unique_ptr<IServerAccounts> accounts = FServerAccounts ? FServerAccounts(FConnection) : nullptr;
  if (!accounts) return;
  // Listed once, before any change, and both steps work from that same list.
  const std::vector<db::ServerUser> serverUsers = accounts->List();
  DeleteServerAccounts(*accounts, serverUsers);
  WriteServerAccounts(*accounts, serverUsers);
}

// Server accounts serve every database on the server: only the accounts of
// users deleted in this session are deleted, and only when confirmed.
void TQorIbxAuthDataModule::DeleteServerAccounts(IServerAccounts& accounts,
                                                 const std::vector<db::ServerUser>& serverUsers) {
  std::vector<std::string> doomed;
  for (auto user = serverUsers.rbegin(); user != serverUsers.rend(); ++user) {
    // A user deleted and then entered again is back in the data set, so his account is kept.
    if (IsRestrictedUser(user->userName) || UsersCDS.Locate(user->userName)) continue;
    for (int index = 0; index < FDeletedUsers.Count(); ++index)
      if (SameText(FDeletedUsers[index], user->userName)) {
        doomed.push_back(user->userName);
        break;
      }
  }
  if (doomed.empty()) return;
  std::string names;
  for (const std::string& name : doomed) names += (names.empty() ? "" : ", ") + name;
  const std::string question = "Delete the database server's accounts of " + names +
                               "?\rThe accounts are shared by every database on the server.";
  // One question covers all the names, and any answer but Yes keeps every account.
  if (MsgDlg(question, mtConfirmation, {mbYes, mbNo}, 0) != mrYes) return;
  for (const std::string& name : doomed) {
    try {
      accounts.Delete(name);
    } catch (const std::exception& error) {
      ReportError(AccountError("deleted", name, error));
    }
  }
}

// Compares with what was loaded, not with the server's present names. If Ann Lee was loaded and
// another administrator has since made her Ann Ray, an untouched row still says Lee and counts as
// unedited, so Ray survives. Without a remembered entry, the account's present names decide.
bool TQorIbxAuthDataModule::NamesEditedSinceLoad(const TAuthUser& user, const db::ServerUser& account) const {
  const auto loaded = FLoadedAccountNames.find(UpperCase(user.UserCode));
  if (loaded == FLoadedAccountNames.end()) return !ShowsAccountNames(user, account);
  return user.FirstName != loaded->second.first || user.LastName != loaded->second.second;
}

void TQorIbxAuthDataModule::WriteServerAccounts(IServerAccounts& accounts,
                                                const std::vector<db::ServerUser>& serverUsers) {
  for (const TAuthUser& user : UsersCDS.Rows()) {
    if (IsRestrictedUser(user.UserCode)) continue;
    db::ServerUser account;
    account.userName = user.UserCode;
    account.firstName = user.FirstName;
    account.lastName = user.LastName;
    // Passwords are filed under the upper-case user code; an empty value means that none was
    // typed.
    account.password = PasswordSH.GetStrings().Values(UpperCase(user.UserCode));
    const db::ServerUser* existing = FindServerUser(serverUsers, user.UserCode);
    try {
      if (existing) {
        // An account is written only when its names or password were edited
        // here: one another administrator renames or deletes meanwhile is
        // left to them.
        if (account.password.empty() && (!user.IsChanged || !NamesEditedSinceLoad(user, *existing))) continue;
        // The account keeps its own spelling of the name and its administrator flag, as this
        // module edits neither.
        account.userName = existing->userName;
        account.admin = existing->admin;
        accounts.Modify(account);
      } else if (!account.password.empty()) {
        accounts.Add(account);
      }
    } catch (const std::exception& error) {
      ReportError(AccountError(existing ? "changed" : "added", user.UserCode, error));
    }
  }
}
