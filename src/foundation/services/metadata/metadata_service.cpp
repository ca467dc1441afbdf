/*
 * Gives the metadata services their counted connection to a server's metadata database, their
 * server and suite, and the user's last choices. Setup fetches the storage, closes it if it is
 * connected to another database, and connects it; the matching TearDown disconnects only when this
 * service made the connection. Storage() dereferences a pointer that is null until the first
 * Setup, so Setup must come first. The choices go through the User option file and need no
 * connection.
 */
#include "foundation/services/metadata/metadata_service.h"

#include <unistd.h>

#include "foundation/services/files/file_system.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_schema.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "foundation/services/metadata/os_options_service.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_sql.h"
#include "ground/values/qor_sys_utils.h"
#include "ground/values/text_basics.h"

namespace {

constexpr const char* SelectedServerKey = "SelectedServer";
constexpr const char* ServerListKey = "ServerList";

// Without a User option file the default comes back and WriteUserOption drops its value, so
// callers need no test of their own.
std::string ReadUserOption(const std::string& ident, const std::string& defaultValue) {
  if (!UserOptionsFile) return defaultValue;
  return UserOptionsFile->ReadString(MetadataServicesSection, ident, defaultValue);
}

void WriteUserOption(const std::string& ident, const std::string& value) {
  if (UserOptionsFile) UserOptionsFile->WriteString(MetadataServicesSection, ident, value);
}

// One key per server, such as "localhost.SelectedAlias", so each server remembers its own alias.
std::string SelectedAliasKey(const std::string& rawServerName) {
  return rawServerName + ".SelectedAlias";
}

// The local server's metadata database is made the first time it is needed.
void CreateLocalMetadataDatabase(const std::string& fileName) {
  ForceDirectories(MavrelDataFolder());
  db::Database database;
  database.SetDatabaseName(fileName);
  database.SetParam("user_name", MetadataUserName);
  database.CreateDatabase();
  // A half-made file would pass the PathExists test in the next Setup and never get its tables, so
  // any failure drops the database before the error goes on.
  try {
    RunMetadataScript(database, MetadataSchemaScript());
    const std::string folder = ToSqlString(MavrelDataFolder());
    database.ExecuteImmediate("update OS_OPTIONS set COMMON_DOCS_FOLDER = " + folder +
                              ", COMMON_APPDATA_FOLDER = " + folder);
    // Lets go of the new file before Setup opens it through the storage.
    database.Disconnect();
  } catch (...) {
    database.DropDatabase();
    throw;
  }
}

}  // namespace

std::string LastSelectedServer() {
  return ReadUserOption(SelectedServerKey, "");
}

void TQorMetadataService::Setup() {
  // A nested call only raises the count; it does not look at the server name again.
  if (FSetupDepth++ > 0) return;
  FStorage = mmd::Storage();
  const std::string wanted = MetadataDatabaseName(FServerName);
  db::Database& database = FStorage->Database();
  // A connection to the wanted database is reused, while one to another database must be closed
  // before the name can change.
  if (database.Connected() && database.DatabaseName() != wanted) FStorage->Close();
  // Stays false when the connection was already open, so that TearDown leaves it to whoever opened
  // it.
  FOpenedHere = !database.Connected();
  if (database.Connected()) return;
  try {
    // Only the embedded engine's missing file is made here; no file is looked for when the name
    // leads to a server.
    if (IsEmbeddedServerName(FServerName) && !PathExists(wanted)) CreateLocalMetadataDatabase(wanted);
    database.SetDatabaseName(wanted);
    database.ClearParams();
    database.SetParam("user_name", MetadataUserName);
    database.SetParam("password", MetadataUserPassword());
    FStorage->Open();
  } catch (const db::EDatabaseError& error) {
    // The count goes back to 0 because a throwing Setup gets no TearDown: TMetadataConnection's
    // destructor does not run when its constructor throws. With the count left at 1, the next
    // Setup would return early without a connection.
    FSetupDepth = 0;
    FOpenedHere = false;
    // Only a refused log-in on a real server gets the longer text below, which keeps the original
    // codes and message; other errors pass unchanged.
    if (IsEmbeddedServerName(FServerName) || !IsLogInRefused(error)) throw;
    // The server lacks the metadata log-in, or this workstation its password.
    throw db::EDatabaseError("The server " + FServerName + " refused the metadata log-in " + MetadataUserName +
                                 ". The server is prepared with scripts/server-setup (make server), which tells the "
                                 "log-in's password; on this workstation, scripts/workstation-setup keeps it for "
                                 "every program.\n" +
                                 error.what(),
                             {error.SqlCode(), error.GdsCode(), {}, {}, {}});
  } catch (...) {
    FSetupDepth = 0;
    FOpenedHere = false;
    throw;
  }
}

void TQorMetadataService::TearDown() {
  // After two Setups the first call lowers the count from 2 to 1 and returns, and the second
  // reaches 0 and goes on to the close. A call without a Setup does nothing.
  if (FSetupDepth == 0 || --FSetupDepth > 0 || !FStorage) return;
  if (FOpenedHere) FStorage->Close();
  FOpenedHere = false;
}

std::string TQorMetadataService::GetServerName() const {
  return IsLocalServerName(FServerName) ? LocalServerShownName : FServerName;
}

void TQorMetadataService::SetServerName(const std::string& name) {
  // Reducing the local names to one spelling keeps a switch from "<local>" to "localhost" from
  // counting as a change. A new service holds the empty name, so its first local name does count
  // and reloads.
  const std::string raw = IsLocalServerName(name) ? LocalServerName : name;
  if (raw == FServerName) return;
  // Set before the reload, which works with the new name, and kept if the reload throws. Giving
  // the same name again then does nothing; RefreshServer repeats the reload.
  FServerName = raw;
  ServerNameChanged();
}

void TQorMetadataService::SetSuite(const std::string& suite) {
  FSuite = LowerCase(suite.substr(0, 3));
}

bool TQorMetadataService::ServerNameIsLocalMachine() const {
  const std::string shown = GetServerName();
  return shown == LocalServerShownName || SameText(WorkstationName(), shown);
}

std::string TQorMetadataService::LastSelectedServer() const {
  return ReadUserOption(SelectedServerKey, GetServerName());
}

int TQorMetadataService::LoadServerList(TStringList& servers) const {
  // The sorting and duplicate rules live on this working list, set before anything is added, so
  // the caller's list keeps its own settings.
  TStringList working;
  working.SetCaseSensitive(false);
  working.SetSorted(true);
  working.SetDuplicates(dupIgnore);
  if (UserOptionsFile) {
    TStringList saved;
    UserOptionsFile->ReadStrings(MetadataServicesSection, ServerListKey, saved);
    for (int i = 0; i < saved.Count(); ++i) working.Add(saved[i]);
  }
  working.Add(GetServerName());
  servers.Clear();
  for (int i = 0; i < working.Count(); ++i) servers.Add(working[i]);
  std::string selected = LastSelectedServer();
  // SaveServerList stores an empty choice for an index outside the list, so a blank one falls back
  // to this server.
  if (Trim(selected).empty()) selected = GetServerName();
  return servers.IndexOf(selected);
}

void TQorMetadataService::SaveServerList(const TStringList& servers, int index) const {
  if (UserOptionsFile) UserOptionsFile->WriteStrings(MetadataServicesSection, ServerListKey, servers);
  WriteUserOption(SelectedServerKey, index >= 0 && index < servers.Count() ? servers[index] : "");
}

int TQorMetadataService::LoadServerSelectedAlias(const std::string&, const TStringList& aliasNames) const {
  if (aliasNames.IsEmpty()) return -1;
  const int index = aliasNames.IndexOf(ReadUserOption(SelectedAliasKey(FServerName), ""));
  return index < 0 ? 0 : index;
}

void TQorMetadataService::SaveServerSelectedAlias(const std::string& serverName, const TStringList& aliasNames,
                                                  int index) const {
  SaveSelectedAlias(serverName, index >= 0 && index < aliasNames.Count() ? aliasNames[index] : "");
}

void TQorMetadataService::SaveSelectedAlias(const std::string&, const std::string& aliasName) const {
  WriteUserOption(SelectedAliasKey(FServerName), aliasName);
}

void TQorMetadataService::LogServerError(const std::exception& error) const {
  LogException(error, "ServerName = " + FServerName);
}

void TQorMetadataService::ReloadFromServer(const std::function<void()>& reload) const {
  try {
    reload();
  } catch (const db::EDatabaseError& error) {
    LogServerError(error);
    // The error is logged before this test, so a failed connection leaves a trace even though the
    // caller sees a normal return.
    if (error.SqlCode() != FailedConnectionSqlCode) throw;
  }
}
