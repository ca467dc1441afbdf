#include "admin/rules/backup_data.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "foundation/services/files/disk_room.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staging_folder.h"
#include "foundation/services/metadata/archive_jobs.h"
#include "foundation/services/metadata/backup_restore.h"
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

// The database's mode and size on this computer; a private mode and no
// size for a database on a server.
struct TDatabaseFile {
  unsigned Mode = 0600;
  int64_t Size = 0;
};

TDatabaseFile DatabaseFile(const db::DatabaseLocation& location) {
  struct stat info {};
  if (!IsLocalServerName(location.server) || stat(location.path.c_str(), &info) != 0) return {};
  return {static_cast<unsigned>(info.st_mode & 07777), static_cast<int64_t>(info.st_size)};
}

// Refuses a folder whose disk has less than Needed bytes free.
void CheckRoom(const std::string& folder, int64_t needed, const std::string& what, const char* shortMessage) {
  const int64_t free = FreeRoom(folder);
  if (free < 0 || free >= needed) return;
  throw TQorBackupRestoreException(shortMessage, "There is not enough room on the disk of " + folder + " for " +
                                                     what + ": it needs about " + MegabytesText(needed) + ", and " +
                                                     MegabytesText(free) + " are free.");
}

void Tell(const TBackupProgress& progress, const std::string& step, int percent) {
  if (progress) progress(step, percent);
}

int Percent(int64_t done, int64_t total) {
  return total > 0 ? static_cast<int>(std::min<int64_t>(100, done * 100 / total)) : -1;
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
                TBackupMedium& medium, TBackupPrompts& prompts, const TBackupProgress& progress) {
  const std::string container = BackupContainerName(containerName);
  CheckBackupDestination(container);
  const db::DatabaseLocation location = db::SplitDatabaseName(databaseName);
  const TDatabaseFile database = DatabaseFile(location);
  // The backup holds all the county's data: a staging folder of the user's
  // alone, which the next run removes should this one be killed.
  TStagingFolder folder(WindowsTempDirectory());
  const fs::path backup = folder.File(fs::path(location.path).filename().replace_extension(".gdk").string());
  Tell(progress, "Backing up the database...", -1);
  {
    std::ofstream out(backup, std::ios::binary);
    if (!out) throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
    db::DatabaseServices(login).Backup(databaseName, out);
    out.close();
    if (!out) {
      const int64_t free = FreeRoom(folder.Path());
      if (free >= 0 && free < static_cast<int64_t>(BackupChunkSize) * 4)
        throw TQorBackupRestoreException(BackupNoRoomMessage, "The disk of " + WindowsTempDirectory() +
                                                                  " ran out of room for the backup.");
      throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
    }
  }
  TQorArchiveTarget trial;
  SetArchiveTarget(trial, location, login);
  trial.DatabaseSize = database.Size;
  Tell(progress, "Checking the backup...", 0);
  trial.Progress = [&](int percent) { Tell(progress, "Checking the backup...", percent); };
  CheckBackupByTrialRestore(trial, backup.string(), true, {fs::path(container).parent_path().string()});
  Tell(progress, "Writing the backup file...", 0);
  TContainerOptions options;
  options.DatabaseSize = database.Size;
  options.Mode = database.Mode;
  options.Progress = [&](int64_t done, int64_t total) {
    Tell(progress, "Writing the backup file...", Percent(done, total));
  };
  CompressFile(backup, container, medium, prompts, options);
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
                 const db::ServiceLogin& login, TBackupMedium& medium, TBackupPrompts& prompts,
                 const TBackupProgress& progress) {
  const std::string name = WithoutQuotes(containerName);
  const db::DatabaseLocation location = db::SplitDatabaseName(RestoreTarget(name, dataFolder));
  if (!replace && IsLocalServerName(location.server) && fs::exists(location.path))
    throw EBackupContainerError("The database " + location.path + " exists already.");
  const TBackupHeader header = ReadBackupHeader(name);
  CheckRoom(WindowsTempDirectory(), header.SourceSize, "the backup read from the backup file", RestoreNoRoomMessage);
  if (IsLocalServerName(location.server) && header.DatabaseSize > 0)
    CheckRoom(fs::path(location.path).parent_path().string(), RoomForDatabaseCopy(header.DatabaseSize),
              "the restored database", RestoreNoRoomMessage);
  TStagingFolder folder(WindowsTempDirectory());
  TQorRestoreJob job;
  SetArchiveTarget(job, location, login);
  job.DatabaseSize = header.DatabaseSize;
  Tell(progress, "Reading the backup file...", 0);
  job.BackupFile = UncompressFile(name, folder.Path(), medium, prompts, [&](int64_t done, int64_t total) {
                     Tell(progress, "Reading the backup file...", Percent(done, total));
                   }).string();
  job.BackupOnThisComputer = true;
  Tell(progress, "Restoring the database...", 0);
  job.Progress = [&](int percent) { Tell(progress, "Restoring the database...", percent); };
  RunRestoreJob(job);
}
