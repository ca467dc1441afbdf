/*
 * Backs a database up into a compressed .bck container and restores it from one. A backup goes to
 * a plain file in a private temporary folder, is restored on trial and only then compressed into
 * the container; a restore unpacks the container into such a folder and feeds the file to the
 * database service. Failures leave as exceptions, so a later step never runs on an earlier one's
 * bad result.
 */
#include "admin/core/backup_data.h"

#include <filesystem>
#include <fstream>

#include "foundation/files/file_names.h"
#include "foundation/files/private_folder.h"
#include "foundation/metadata/archive_jobs.h"
#include "platform/db/database_location.h"
#include "platform/db/database_services.h"

namespace {

namespace fs = std::filesystem;

std::string WithoutQuotes(std::string text) {
  std::erase(text, '"');
  return text;
}

// Where the backup is restored on trial: beside the database, under a
// name of its own.
TQorArchiveTarget TrialTarget(const db::DatabaseLocation& location, const db::ServiceLogin& login) {
  TQorArchiveTarget target;
  target.ServerName = location.server;
  target.UserName = login.user;
  target.Password = login.password;
  const fs::path database(location.path);
  target.TrialPath =
      (database.parent_path() / (TimeStampedFileName(database.stem().string()) + "-trial.fdb")).generic_string();
  return target;
}

}  // namespace

std::optional<std::string> OtherUsersMessage(int attachments) {
  // The count includes the caller's own connection: 1 gives no message, 2 gives "1 user is still"
  // and 5 gives "4 users are still".
  if (attachments < 2) return std::nullopt;
  const std::string others =
      attachments == 2 ? std::string("1 user is still ") : std::to_string(attachments - 1) + " users are still ";
  return "Currently " + others + " in the data.  All other users must be out of the database before you may backup "
         "your data.";
}

std::string BackupContainerName(const std::string& typed) {
  // Only the last extension is replaced, or one is added: "taxes.old" and "taxes" both become
  // "taxes.bck".
  return fs::path(WithoutQuotes(typed)).replace_extension(".bck").string();
}

void BackupData(const std::string& databaseName, const std::string& containerName, const db::ServiceLogin& login,
                TBackupMedium& medium, TBackupPrompts& prompts) {
  TPrivateTemporaryFolder folder("backup");
  const db::DatabaseLocation location = db::SplitDatabaseName(databaseName);
  const fs::path backup = fs::path(folder.Path()) / fs::path(location.path).filename().replace_extension(".gdk");
  {
    std::ofstream out(backup, std::ios::binary);
    if (!out) throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
    db::DatabaseServices(login).Backup(databaseName, out);
    // Closing writes out what is still buffered, so a full disk may show only now; left to the
    // destructor, that error would go unseen.
    out.close();
    if (!out) throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
  }
  CheckBackupByTrialRestore(TrialTarget(location, login), backup.string(), true);
  CompressFile(backup, BackupContainerName(containerName), medium, prompts);
}

std::string RestoreTarget(const std::string& containerName, const std::string& dataFolder) {
  const fs::path container = WithoutQuotes(containerName);
  if (container.extension() != ".bck") throw EBackupContainerError("Please enter a valid backup file name");
  if (!fs::exists(container)) throw EBackupContainerError("Unable to find the backup file entered.");
  // The database takes its name from the header, not from the container, which may have been
  // renamed: source "tax.gdk" and folder "/data" give "/data/tax.fdb". An empty folder gives the
  // bare file name.
  const fs::path source = ReadBackupHeader(container).SourceName;
  std::string folder = dataFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + source.stem().string() + ".fdb";
}

void RestoreData(const std::string& containerName, const std::string& dataFolder, bool replace,
                 const db::ServiceLogin& login, TBackupMedium& medium, TBackupPrompts& prompts) {
  // Worked out first, so that a wrong or absent container is refused before anything is unpacked.
  const std::string target = RestoreTarget(containerName, dataFolder);
  TPrivateTemporaryFolder folder("backup");
  const fs::path backup = UncompressFile(WithoutQuotes(containerName), folder.Path(), medium, prompts);
  // Declared after the folder, the stream is closed before the folder's destructor runs.
  std::ifstream in(backup, std::ios::binary);
  if (!in) throw EBackupContainerError("Unable to read the backup " + backup.string() + ".");
  db::DatabaseServices(login).Restore(in, target, replace);
}
