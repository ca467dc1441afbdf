#include "admin/core/backup_data.h"

#include <filesystem>
#include <fstream>

#include "foundation/files/private_folder.h"
#include "platform/db/database_location.h"
#include "platform/db/database_services.h"

namespace {

namespace fs = std::filesystem;

std::string WithoutQuotes(std::string text) {
  std::erase(text, '"');
  return text;
}

}  // namespace

std::optional<std::string> OtherUsersMessage(int attachments) {
  if (attachments < 2) return std::nullopt;
  const std::string others =
      attachments == 2 ? std::string("1 user is still ") : std::to_string(attachments - 1) + " users are still ";
  return "Currently " + others + " in the data.  All other users must be out of the database before you may backup "
         "your data.";
}

void CreateEmptyFile(const std::string& fileName) {
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EBackupContainerError("Unable to create the backup file " + fileName + ".");
}

std::string BackupContainerName(const std::string& typed) {
  return fs::path(WithoutQuotes(typed)).replace_extension(".bck").string();
}

void BackupData(const std::string& databaseName, const std::string& containerName, const db::ServiceLogin& login,
                TBackupMedium& medium, TBackupPrompts& prompts) {
  CreateEmptyFile(containerName);
  TPrivateTemporaryFolder folder("backup");
  const fs::path backup = fs::path(folder.Path()) / fs::path(db::SplitDatabaseName(databaseName).path).filename().replace_extension(".gdk");
  {
    std::ofstream out(backup, std::ios::binary);
    if (!out) throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
    db::DatabaseServices(login).Backup(databaseName, out);
  }
  CompressFile(backup, BackupContainerName(containerName), medium, prompts);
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
  const std::string target = RestoreTarget(containerName, dataFolder);
  TPrivateTemporaryFolder folder("backup");
  const fs::path backup = UncompressFile(WithoutQuotes(containerName), folder.Path(), medium, prompts);
  std::ifstream in(backup, std::ios::binary);
  if (!in) throw EBackupContainerError("Unable to read the backup " + backup.string() + ".");
  db::DatabaseServices(login).Restore(in, target, replace);
}
