/*
 * Loads the folder records of the suites from DB_FOLDERS, writes them back, and supplies default
 * folders and folder checks. ReloadFolders fills the list that the folder getters search, and
 * ApplyUpdates stores that same list. Stored paths get their separator from this service's own
 * options object, which a reload drops and Setup makes again. The default folders use the shared
 * global services instead, with fallbacks while those are absent.
 */
#include "foundation/services/metadata/db_folder_service.h"

#include <filesystem>

#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "ground/values/qor_sys_utils.h"

namespace {

// The server's folder separator; "/" before the server's options are known.
std::string ServerFolderSeparator() {
  return OsOptionsService ? OsOptionsService->FolderSeparator : "/";
}

bool IsExistingFolder(const std::string& folder) {
  // With an error code passed in, a missing or unreadable path answers false instead of throwing.
  std::error_code error;
  return !folder.empty() && std::filesystem::is_directory(folder, error);
}

}  // namespace

TQorDbFolder& TQorDbFolders::Add() {
  FItems.push_back(std::make_unique<TQorDbFolder>());
  return *FItems.back();
}

TQorDbFolder* TQorDbFolders::FindBySuite(const std::string& suite) const {
  for (const auto& folder : FItems)
    if (folder->Suite == suite) return folder.get();
  return nullptr;
}

void TQorDbFolderService::Setup() {
  TQorMetadataService::Setup();
  // Setup may be called repeatedly; the options are kept until ReloadFolders drops them.
  if (FOsOptions) return;
  FOsOptions = std::make_unique<TQorOsOptionsService>();
  FOsOptions->SetSuite(GetSuite());
  FOsOptions->SetServerName(GetServerName());
}

void TQorDbFolderService::ReloadFolders() {
  FFolders.Clear();
  // The options describe the server they were made for, so they go together with its folders. The
  // lambda below needs Setup to have made new ones by the time it runs.
  FOsOptions.reset();
  if (ServerNameIsFbClient()) return;
  ReloadFromServer([this] {
    TMetadataConnection connection(*this);
    mmd::TDbFolders& rows = Storage().TDbFolders_All();
    for (int i = 0; i < rows.Count(); ++i) {
      const mmd::TDbFolder& row = *rows.GetItem(i);
      TQorDbFolder& folder = FFolders.Add();
      folder.Suite = row.GetFolderSuite();
      // Normalised on loading, so that callers such as DefaultBackupFile can append a file name
      // directly.
      folder.DefaultAliasFolder = FOsOptions->PathWithFolderSeparator(row.GetDefaultAliasFolder());
      folder.DefaultArchivesFolder = FOsOptions->PathWithFolderSeparator(row.GetDefaultArchivesFolder());
      folder.UpdatesFolder = FOsOptions->PathWithFolderSeparator(row.GetUpdatesFolder());
      folder.ReportsFolder = FOsOptions->PathWithFolderSeparator(row.GetReportsFolder());
    }
  });
}

std::string TQorDbFolderService::UpdatesFolder() const {
  const TQorDbFolder* folder = GetSuiteFolder();
  return folder ? folder->UpdatesFolder : std::string();
}

std::string TQorDbFolderService::ReportsFolder() const {
  const TQorDbFolder* folder = GetSuiteFolder();
  return folder ? folder->ReportsFolder : std::string();
}

void TQorDbFolderService::ApplyUpdates() {
  ReloadFromServer([this] {
    TMetadataConnection connection(*this);
    mmd::TDbFolders& rows = Storage().TDbFolders_All();
    for (int i = 0; i < FFolders.Count(); ++i) {
      const TQorDbFolder& folder = FFolders.GetItem(i);
      // Updates the suite's row or adds one. A row whose suite is not in the list is left alone,
      // so removing a record from the list does not delete it from the table.
      mmd::TDbFolder* row = rows.FindItemPK(folder.Suite);
      if (!row) row = rows.Add();
      row->SetFolderSuite(folder.Suite);
      // Normalised again, since callers can edit the records through Folders() after loading.
      row->SetDefaultAliasFolder(FOsOptions->PathWithFolderSeparator(folder.DefaultAliasFolder));
      row->SetDefaultArchivesFolder(FOsOptions->PathWithFolderSeparator(folder.DefaultArchivesFolder));
      row->SetUpdatesFolder(FOsOptions->PathWithFolderSeparator(folder.UpdatesFolder));
      row->SetReportsFolder(FOsOptions->PathWithFolderSeparator(folder.ReportsFolder));
    }
    Storage().ApplyUpdates();
  });
}

// The common folder must already end in a separator, as none is put after it. With /srv/, "/" and
// suite shop the result is /srv/mavrel/firebird/shop/; without the options service it is the
// relative mavrel/firebird/shop/.
std::string TQorDbFolderService::DefaultAliasesFolder() const {
  const std::string separator = ServerFolderSeparator();
  const std::string suite = DbFolderService ? DbFolderService->GetSuite() : GetSuite();
  const std::string common = OsOptionsService ? OsOptionsService->CommonAppdataFolder : std::string();
  return common + "mavrel" + separator + "firebird" + separator + suite + separator;
}

std::string TQorDbFolderService::DefaultArchivesFolder() const {
  return DefaultAliasesFolder() + "archives" + ServerFolderSeparator();
}

std::string TQorDbFolderService::DefaultReportsFolder() const {
  return DefaultAliasesFolder() + "reports" + ServerFolderSeparator();
}

bool TQorDbFolderService::IsValidDefaultAliasFolder(const std::string& folder) const {
  // A folder on another server cannot be looked at from here, so any text passes then, even an
  // empty one.
  if (!DbAliasService || !DbAliasService->ServerNameIsLocalMachine()) return true;
  // Network paths are refused for databases, though IsValidArchivesFolder accepts them.
  return IsExistingFolder(folder) && !IsUNCPath(folder) && std::filesystem::path(folder).is_absolute();
}

bool TQorDbFolderService::IsValidArchivesFolder(const std::string& folder) const {
  return IsExistingFolder(folder) && (IsUNCPath(folder) || std::filesystem::path(folder).is_absolute());
}

// Returns the exception for the caller to throw, so a function such as ArchivesFolder plainly ends
// there and needs no return value.
EQorDetailedException SuiteFoldersMissing(const std::string& serverName, const std::string& suite) {
  return EQorDetailedException("The folders of this suite have not been set up on the server " + serverName + ".",
                               "DB_FOLDERS holds no row for the suite '" + suite + "'.");
}
