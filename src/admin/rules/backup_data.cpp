#include "admin/rules/backup_data.h"

#include <filesystem>
#include <fstream>

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staging_folder.h"
#include "foundation/services/metadata/archive_jobs.h"
#include "foundation/services/metadata/metadata_places.h"
#include "ground/db/database_location.h"
#include "ground/db/database_services.h"

namespace {

namespace fs = std::filesystem;

std::string WithoutQuotes(std::string text) {
  std::erase(text, '"');
  return text;
}

// The database's place and the server's administrator; a trial restore
// goes beside the database, under a name of its own.
void SetArchiveTarget(TQorArchiveTarget& target, const db::DatabaseLocation& location, const db::ServiceLogin& login) {
  target.ServerName = location.server;
  const fs::path database(location.path);
  target.AliasName = database.stem().string();
  target.AliasPath = location.path;
  target.UserName = login.user;
  target.Password = login.password;
  target.TrialPath =
      (database.parent_path() / (TimeStampedFileName(database.stem().string()) + "-trial.fdb")).generic_string();
}

}  // namespace

std::optional<std::string> OtherUsersMessage(int attachments) {
  if (attachments < 2) return std::nullopt;
  const std::string others =
      attachments == 2 ? std::string("1 user is still ") : std::to_string(attachments - 1) + " users are still ";
  return "Currently " + others + " in the data.  All other users must be out of the database before you may backup "
         "your data.";
}

std::string BackupContainerName(const std::string& typed) {
  return fs::path(WithoutQuotes(typed)).replace_extension(".bck").string();
}

void BackupData(const std::string& databaseName, const std::string& containerName, const db::ServiceLogin& login,
                TBackupMedium& medium, TBackupPrompts& prompts) {
  const std::string container = BackupContainerName(containerName);
  CheckBackupDestination(container);
  // The backup holds all the county's data: a staging folder of the user's
  // alone, which the next run removes should this one be killed.
  TStagingFolder folder(WindowsTempDirectory());
  const db::DatabaseLocation location = db::SplitDatabaseName(databaseName);
  const fs::path backup = folder.File(fs::path(location.path).filename().replace_extension(".gdk").string());
  {
    std::ofstream out(backup, std::ios::binary);
    if (!out) throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
    db::DatabaseServices(login).Backup(databaseName, out);
    out.close();
    if (!out) throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
  }
  TQorArchiveTarget trial;
  SetArchiveTarget(trial, location, login);
  CheckBackupByTrialRestore(trial, backup.string(), true);
  CompressFile(backup, container, medium, prompts);
}

std::string RestoreTarget(const std::string& containerName, const std::string& dataFolder) {
  const fs::path container = WithoutQuotes(containerName);
  if (container.extension() != ".bck") throw EBackupContainerError("Please enter a valid backup file name");
  if (!fs::exists(container)) throw EBackupContainerError("Unable to find the backup file entered.");
  const fs::path source = ReadBackupHeader(container).SourceName;
  std::string folder = dataFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + source.stem().string() + ".fdb";
}

void RestoreData(const std::string& containerName, const std::string& dataFolder, bool replace,
                 const db::ServiceLogin& login, TBackupMedium& medium, TBackupPrompts& prompts) {
  const db::DatabaseLocation location = db::SplitDatabaseName(RestoreTarget(containerName, dataFolder));
  if (!replace && IsLocalServerName(location.server) && fs::exists(location.path))
    throw EBackupContainerError("The database " + location.path + " exists already.");
  TStagingFolder folder(WindowsTempDirectory());
  TQorRestoreJob job;
  SetArchiveTarget(job, location, login);
  job.BackupFile = UncompressFile(WithoutQuotes(containerName), folder.Path(), medium, prompts).string();
  job.BackupOnThisComputer = true;
  RunRestoreJob(job);
}
