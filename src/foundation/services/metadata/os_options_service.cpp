/*
 * Loads a server's operating-system settings and manages the administrator's password for it. A
 * change of server name empties the fields, takes a kept password from the user's password file
 * and then reads the OS_OPTIONS row through the metadata storage. AdministratorPassword looks in
 * the object's own field, then in the answers of the current run, and asks the user last. Those
 * answers are one static object shared by all service objects, filled only while a
 * TAdministratorPasswordRun lives.
 */
#include "foundation/services/metadata/os_options_service.h"

#include <map>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/metadata/admin_password_store.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "ground/db/database_error.h"
#include "ground/values/qor_exceptions.h"

namespace {

// The engine's code of a refused log-in (isc_login).
constexpr intptr_t LogInRefusedCode = 335544472;

// The answers of the run under way, by raw server name; main thread only.
struct TPasswordRunAnswers {
  // Answers are stored only while this is true; outside a run an answer stays in the service
  // object that asked.
  bool Running = false;
  std::map<std::string, std::string> Passwords;
};

TPasswordRunAnswers& RunAnswers() {
  static TPasswordRunAnswers answers;
  return answers;
}

}  // namespace

TAdministratorPasswordRun::TAdministratorPasswordRun() {
  // Starts each run without answers, so none is carried over from an earlier one.
  RunAnswers().Passwords.clear();
  RunAnswers().Running = true;
}

TAdministratorPasswordRun::~TAdministratorPasswordRun() {
  RunAnswers().Passwords.clear();
  RunAnswers().Running = false;
}

void TAdministratorPasswordRun::Forget(const std::string& rawServerName) {
  // Erasing a server that has no stored answer does nothing.
  RunAnswers().Passwords.erase(rawServerName);
}

bool IsLogInRefused(const std::exception& error) {
  // The pointer form of the cast gives null for other kinds of exception, which then count as not
  // refused.
  const auto* database = dynamic_cast<const db::EDatabaseError*>(&error);
  return database && database->GdsCode() == LogInRefusedCode;
}

// Everything is emptied first, so that the previous server's values do not remain when the
// function returns early or no row is found.
void TQorOsOptionsService::ServerNameChanged() {
  PathSeparator.clear();
  FolderSeparator.clear();
  EolUsesCr = EolUsesLf = false;
  CommonDocsFolder.clear();
  CommonAppdataFolder.clear();
  FirebirdHomeFolder.clear();
  FirebirdSysdbaPassword.clear();
  KeepFirebirdSysdbaPassword = false;
  if (ServerNameIsFbClient()) return;

  const std::optional<std::string> kept = KeptAdminPassword(RawServerName());
  // The presence of a kept password, not its content, turns the flag on; without one, the password
  // becomes empty.
  KeepFirebirdSysdbaPassword = kept.has_value();
  FirebirdSysdbaPassword = kept.value_or("");

  ReloadFromServer([this] {
    TMetadataConnection connection(*this);
    const mmd::TOsOption* row = Storage().TCustomOsOption_ByPK();
    if (!row) return;
    PathSeparator = row->GetPathSeparator();
    // Must be set before the folder fields below, because PathWithFolderSeparator uses this
    // member.
    FolderSeparator = row->GetFolderSeparator();
    EolUsesCr = row->GetEolUsesCr() == "y";
    EolUsesLf = row->GetEolUsesLf() == "y";
    CommonDocsFolder = PathWithFolderSeparator(row->GetCommonDocsFolder());
    CommonAppdataFolder = PathWithFolderSeparator(row->GetCommonAppdataFolder());
    FirebirdHomeFolder = PathWithFolderSeparator(row->GetFirebirdHomeFolder());
  });
}

void TQorOsOptionsService::ApplyUpdates() {
  if (ServerNameIsFbClient()) return;
  // The flag with an empty password also leads to forgetting, so an empty password is not kept.
  if (KeepFirebirdSysdbaPassword && !FirebirdSysdbaPassword.empty())
    KeepAdminPassword(RawServerName(), FirebirdSysdbaPassword);
  else
    ForgetAdminPassword(RawServerName());
  ReloadFromServer([this] {
    TMetadataConnection connection(*this);
    mmd::TOsOption* row = Storage().TCustomOsOption_ByPK();
    if (!row) return;
    // Clears a password that an older version stored here in clear.
    row->SetFirebirdSysdbaPassword("");
    // Writes every change pending in the storage, not only this row.
    Storage().ApplyUpdates();
  });
}

// With the separator "/", "/srv" becomes "/srv/" and "/srv/" stays as it is. An empty separator
// leaves the path unchanged, and an empty path gives the separator alone. Only the last characters
// are compared.
std::string TQorOsOptionsService::PathWithFolderSeparator(const std::string& path) const {
  if (!FolderSeparator.empty() && !path.empty() && path.back() == FolderSeparator.back()) return path;
  return path + FolderSeparator;
}

std::string TQorOsOptionsService::AdministratorPassword() {
  if (IsEmbeddedServerName(RawServerName())) return {};
  if (!FirebirdSysdbaPassword.empty()) return FirebirdSysdbaPassword;
  TPasswordRunAnswers& run = RunAnswers();
  // The run's answer is copied into the field, so later calls on this object return it at once.
  if (const auto answered = run.Passwords.find(RawServerName()); answered != run.Passwords.end())
    return FirebirdSysdbaPassword = answered->second;
  TInputQueryRequest request;
  request.Caption = "Database Administrator";
  request.Prompt = "Password of the database administrator (" + GetFirebirdSysdba() + ") on " + GetServerName() + ":";
  const TInputQueryAnswer answer = DialogService().ShowInputQuery(request);
  // Thrown before anything is stored, so a cancelled question leaves no answer behind and the next
  // call asks again.
  if (!answer.Accepted) throw EAbort();
  if (answer.Value.empty())
    throw EQorDetailedException("The database administrator's password is needed for this operation.",
                                "No password was given for the server " + GetServerName() + ".");
  FirebirdSysdbaPassword = answer.Value;
  // Shares the answer with other service objects for the same raw server name. The password has
  // not been tried yet; if the server refuses it, Forget removes it from the run.
  if (run.Running) run.Passwords[RawServerName()] = answer.Value;
  return FirebirdSysdbaPassword;
}
