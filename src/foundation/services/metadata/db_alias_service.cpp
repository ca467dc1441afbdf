/*
 * Keeps a suite's database aliases and acts on the databases behind them. ReloadAliases copies the
 * suite's filtered rows from the metadata storage into FAliases, and the lookups answer from that
 * copy alone. UpdateAlias and DeleteAlias change the storage and leave the copy as it was, so a
 * new alias can be looked up only after another reload. Creating, dropping, shutting down and
 * starting a database first load the server's options afresh, because the administrator's password
 * comes from them.
 */
#include "foundation/services/metadata/db_alias_service.h"

#include <cstdlib>
#include <filesystem>

#include "foundation/services/files/file_system.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_sys_utils.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_services.h"

namespace {

// Names the database at Path on the server and the login; an empty password is sent as none.
void UseLogin(db::Database& database, const std::string& serverName, const std::string& path,
              const std::string& userName, const std::string& password) {
  database.SetDatabaseName(ServerDatabaseName(serverName, path));
  database.SetParam("user_name", userName);
  if (!password.empty()) database.SetParam("password", password);
}

db::DatabaseServices AdministratorServices(const std::string& password) {
  return db::DatabaseServices(db::ServiceLogin{"SYSDBA", password, {}});
}

}  // namespace

// Passes each name when the variable is unset or blank. Otherwise a name passes if it contains one
// of the comma-separated parts, ignoring case: with "tax,land", "LandRecords" passes through
// "land" and "Payroll" does not.
bool AddAliasToListBox(const std::string& aliasName) {
  const char* filter = std::getenv("Alias-Filter");
  if (!filter || Trim(filter).empty()) return true;
  TStringList parts;
  Split(filter, ",", parts);
  const std::string name = LowerCase(aliasName);
  for (int i = 0; i < parts.Count(); ++i)
    if (name.find(LowerCase(parts[i])) != std::string::npos) return true;
  return false;
}

// The reference stays good while more aliases are added, since the vector moves only its pointers
// when it grows. Clear ends it.
TQorDbAlias& TQorDbAliases::Add() {
  FItems.push_back(std::make_unique<TQorDbAlias>());
  return *FItems.back();
}

TQorDbAlias* TQorDbAliases::FindDbAlias(const std::string& aliasName, bool caseSensitive) const {
  for (const auto& alias : FItems)
    if (caseSensitive ? alias->AliasName == aliasName : LowerCase(alias->AliasName) == LowerCase(aliasName))
      return alias.get();
  return nullptr;
}

void TQorDbAliasService::ReloadAliases() {
  // Cleared before anything can fail, so after an exception the list does not hold the previous
  // server's aliases.
  FAliases.Clear();
  if (ServerNameIsFbClient()) return;
  try {
    TMetadataConnection connection(*this);
    mmd::TDbAliases& rows = Storage().TDbAliases_All();
    for (int i = 0; i < rows.Count(); ++i) {
      const mmd::TDbAliase& row = *rows.GetItem(i);
      if (row.GetAliasSuite() != GetSuite() || !AddAliasToListBox(row.GetAliasName())) continue;
      TQorDbAlias& alias = FAliases.Add();
      alias.Suite = row.GetAliasSuite();
      alias.AliasName = row.GetAliasName();
      alias.Path = row.GetAliasPath();
    }
  } catch (const db::EDatabaseError& error) {
    // Only a failed connection is logged here. Database errors are rethrown as they are, so
    // callers can still read their SQL code, while other exceptions go on as a runtime_error with
    // just the text.
    if (error.SqlCode() == FailedConnectionSqlCode) LogServerError(error);
    throw;
  } catch (const std::exception& error) {
    throw std::runtime_error(error.what());
  }
}

void TQorDbAliasService::AssignAliasNamesTo(TStringList& names) const {
  names.Clear();
  for (int i = 0; i < FAliases.Count(); ++i) names.Add(FAliases.GetItem(i).AliasName);
}

bool TQorDbAliasService::AliasExists(const std::string& aliasName, bool caseSensitive) const {
  return FAliases.FindDbAlias(Trim(aliasName), caseSensitive) != nullptr;
}

// Trims the name asked for and then matches it exactly, so "demo" does not find "Demo". An unknown
// alias gives an empty string, not an error.
std::string TQorDbAliasService::AliasPath(const std::string& aliasName) const {
  const TQorDbAlias* alias = FAliases.FindDbAlias(Trim(aliasName), true);
  return alias ? alias->Path : std::string();
}

std::string TQorDbAliasService::ServerAliasPath(const std::string& aliasName) const {
  const TQorDbAlias* alias = FAliases.FindDbAlias(Trim(aliasName), true);
  return alias ? RawServerName() + ":" + alias->Path : std::string();
}

// Does not consult the list, unlike ServerAliasPath: an unknown alias still gives a name, such as
// "localhost:Demo".
std::string TQorDbAliasService::ServerAliasName(const std::string& aliasName) const {
  return RawServerName() + ":" + aliasName;
}

// The row is looked up by suite and name together, so the same alias name in another suite is
// untouched. With apply false the change stays pending in the storage until the caller runs
// ApplyUpdates, or CancelUpdates to discard it.
void TQorDbAliasService::UpdateAlias(const std::string& aliasName, const std::string& path, bool apply) {
  TMetadataConnection connection(*this);
  mmd::TDbAliase* row = Storage().TCustomDbAliase_ByPK(GetSuite(), aliasName);
  if (!row) {
    row = Storage().DbAliases().Add();
    row->SetAliasSuite(GetSuite());
    row->SetAliasName(aliasName);
  }
  row->SetAliasPath(path);
  if (apply) Storage().ApplyUpdates();
}

// An alias that has no row is passed over silently, so deleting twice does no harm.
void TQorDbAliasService::DeleteAlias(const std::string& aliasName, bool apply) {
  TMetadataConnection connection(*this);
  if (mmd::TDbAliase* row = Storage().TCustomDbAliase_ByPK(GetSuite(), aliasName)) {
    Storage().DbAliases().DeletePK(*row);
    if (apply) Storage().ApplyUpdates();
  }
}

void TQorDbAliasService::ApplyAliasEdits(const std::vector<std::string>& deletedNames,
                                         const std::vector<std::pair<std::string, std::string>>& rows) {
  {
    // This connection spans all the edits and the one ApplyUpdates that stores them. Its block
    // ends before the reload, which opens a connection of its own.
    TMetadataConnection connection(*this);
    try {
      for (const std::string& name : deletedNames) DeleteAlias(name, false);
      for (const auto& [name, path] : rows) UpdateAlias(name, path, false);
      Storage().ApplyUpdates();
    } catch (...) {
      // Pending edits would otherwise stay in the shared storage and be written by the next
      // ApplyUpdates.
      Storage().CancelUpdates();
      throw;
    }
  }
  ReloadAliases();
}

// Each call destroys the options object of the call before, so a reference obtained earlier must
// not be used after another call, including one made through DefaultAliasFolder.
TQorOsOptionsService& TQorDbAliasService::LoadServerOptions() {
  FOsOptions = std::make_unique<TQorOsOptionsService>();
  FOsOptions->SetSuite(GetSuite());
  FOsOptions->SetServerName(GetServerName());
  return *FOsOptions;
}

// A folder row of the suite wins, even on the local server. Without one, the embedded server falls
// back to the data folder and another server raises an error, as no folder can be assumed there.
std::string TQorDbAliasService::DefaultAliasFolder() {
  TMetadataConnection connection(*this);
  const mmd::TDbFolder* folder = Storage().TDbFolders_All().FindItemPK(GetSuite());
  if (folder) return LoadServerOptions().PathWithFolderSeparator(folder->GetDefaultAliasFolder());
  // The local server keeps its databases in the data folder.
  if (IsEmbeddedServerName(RawServerName())) return MavrelDataFolder();
  throw SuiteFoldersMissing(GetServerName(), GetSuite());
}

// The alias name doubles as the file name when none is given: alias "Demo" in folder "/data/"
// becomes "/data/Demo.fdb". The extension is added here, so fileName must come without it.
void TQorDbAliasService::ImportDbFolderAlias(const std::string& aliasName, const std::string& fileName) {
  const std::string path = DefaultAliasFolder() + (fileName.empty() ? aliasName : fileName) + ".fdb";
  UpdateAlias(aliasName, path, true);
}

void TQorDbAliasService::CreateDatabase(const std::string& aliasName) {
  ImportDbFolderAlias(aliasName, "");
  // AliasPath below reads the list, not the storage, so the alias just recorded has to be loaded
  // first.
  ReloadAliases();
  TMetadataConnection connection(*this);
  // Loaded after the import, because DefaultAliasFolder may replace the options object on its way.
  TQorOsOptionsService& options = LoadServerOptions();
  CreateDb(AliasPath(aliasName), TQorOsOptionsService::GetFirebirdSysdba(), options.AdministratorPassword());
}

void TQorDbAliasService::DropDatabase(const std::string& aliasName) {
  // The test uses the loaded list, so an alias that the filter left out counts as missing and
  // nothing is dropped.
  if (!AliasExists(aliasName, true)) return;
  TMetadataConnection connection(*this);
  TQorOsOptionsService& options = LoadServerOptions();
  const std::string path = AliasPath(aliasName);
  // A failed drop raises before the alias goes, so no database is left
  // behind without its alias.
  if (AliasDropNeedsServer(RawServerName(), path))
    DropDb(path, TQorOsOptionsService::GetFirebirdSysdba(), options.AdministratorPassword());
  DeleteAlias(aliasName, true);
}

// False only for the embedded server with no regular file at the path; DropDatabase then just
// deletes the alias, so an alias whose file has gone can still be removed.
bool AliasDropNeedsServer(const std::string& rawServerName, const std::string& path) {
  // Another server's files cannot be seen from here: only its engine can tell
  // and drop them.
  return !IsEmbeddedServerName(rawServerName) || std::filesystem::is_regular_file(path);
}

void TQorDbAliasService::CreateDb(const std::string& path, const std::string& userName,
                                  const std::string& password) const {
  db::Database database;
  UseLogin(database, RawServerName(), path, userName, password);
  // The schema revision manager builds it next, committing each statement,
  // and switches forced writes on when it is done.
  database.SetParam("force_write", "0");
  database.CreateDatabase(4096);
  database.Disconnect();
}

void TQorDbAliasService::DropDb(const std::string& path, const std::string& userName,
                                const std::string& password) const {
  // One attempt: no second try with the server's published default
  // administrator password, which a county's server must not accept.
  db::Database database;
  UseLogin(database, RawServerName(), path, userName, password);
  database.Connect();
  database.DropDatabase();
}

// Any failure to connect counts as false, a refused login as well as a missing file, so false does
// not prove that the path is free. The reason goes to the log only.
bool TQorDbAliasService::ServerDbExists(const std::string& path) const {
  db::Database database;
  database.SetDatabaseName(ServerDatabaseName(RawServerName(), path));
  database.SetParam("user_name", MetadataUserName);
  database.SetParam("password", MetadataUserPassword());
  try {
    database.Connect();
  } catch (const std::exception& error) {
    LogException(error);
    return false;
  }
  return database.Connected();
}

void TQorDbAliasService::ShutdownDatabase(const std::string& aliasName) {
  TMetadataConnection connection(*this);
  const std::string path = AliasPath(aliasName);
  // Nothing to shut down when the metadata user cannot connect; the method then returns without an
  // error.
  if (!ServerDbExists(path)) return;
  TQorOsOptionsService& options = LoadServerOptions();
  AdministratorServices(options.AdministratorPassword())
      .Shutdown(ServerDatabaseName(RawServerName(), path), 5, db::ShutdownMode::Forced);
}

void TQorDbAliasService::StartupDatabase(const std::string& aliasName) {
  TMetadataConnection connection(*this);
  const std::string path = AliasPath(aliasName);
  TQorOsOptionsService& options = LoadServerOptions();
  try {
    AdministratorServices(options.AdministratorPassword()).BringOnline(ServerDatabaseName(RawServerName(), path));
  } catch (const db::EDatabaseError& error) {
    // A database that was never shut down cannot be brought on line.
    if (std::string(error.what()).find("shutdown mode is invalid") != std::string::npos) return;
    // Other failures keep their text but lose their SQL code, so callers cannot tell them apart by
    // type.
    throw std::runtime_error(error.what());
  }
}

bool TQorDbAliasService::IsValidAliasPath(const std::string& path) const {
  // A path is accepted unchecked when DbAliasService is not set or its server is not this
  // computer, since the file test below looks only at this computer's file system.
  if (!DbAliasService || !DbAliasService->ServerNameIsLocalMachine()) return true;
  const std::filesystem::path file(path);
  // The UNC test comes first, so a network path is turned down before the file system is asked
  // about it. A relative path fails even if it leads to an existing file.
  return !IsUNCPath(path) && file.is_absolute() && std::filesystem::is_regular_file(file);
}
