#include "admin/rules/backup_data.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>

#include <sys/stat.h>

#include "foundation/services/files/disk_room.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staging_folder.h"
#include "foundation/services/metadata/archive_jobs.h"
#include "foundation/services/metadata/backup_restore.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/server_database_files.h"
#include "ground/db/database.h"
#include "ground/db/database_location.h"
#include "ground/db/database_services.h"
#include "ground/values/regional_formats.h"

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
  target.Role = login.role;
  target.TrialPath =
      (database.parent_path() / (TimeStampedFileName(database.stem().string()) + "-trial.fdb")).generic_string();
}

// The database's mode and size. A database on a server has the mode of its
// file when the server is this computer, else a private one; its size is
// the engine's when its file is out of reach.
struct TDatabaseFile {
  unsigned Mode = 0600;
  int64_t Size = 0;
};

TDatabaseFile DatabaseFile(const db::DatabaseLocation& location, const db::ServiceLogin& login) {
  const std::string& server = location.server;
  const std::optional<std::string> here = ServerFileHere(server, location.path);
  struct stat info {};
  if (here && stat(here->c_str(), &info) == 0)
    return {static_cast<unsigned>(info.st_mode & 07777), static_cast<int64_t>(info.st_size)};
  if (IsEmbeddedServerName(server)) return {};
  return {0600, ServerDatabaseSize(TServerAccess{server, login.user, login.password, {}, login.role}, location.path)};
}

// Refuses a folder whose disk has less than Needed bytes free.
void CheckRoom(const std::string& folder, int64_t needed, const std::string& what, const char* shortMessage) {
  const int64_t free = FreeRoom(folder);
  if (free < 0 || free >= needed) return;
  throw TQorBackupRestoreException(shortMessage, NoRoomText(folder, what, needed, free));
}

// Tells the clerk a step when it or its percentage changes.
class TStepTeller {
 public:
  explicit TStepTeller(const TBackupProgress& progress) : progress_(progress) {}
  void operator()(const std::string& step, int percent) {
    if (!progress_ || (step == step_ && percent == percent_)) return;
    step_ = step;
    percent_ = percent;
    progress_(step, percent);
  }

 private:
  const TBackupProgress& progress_;
  std::string step_;
  int percent_ = -2;
};

int Percent(int64_t done, int64_t total) {
  return total > 0 ? static_cast<int>(std::min<int64_t>(100, done * 100 / total)) : -1;
}

// Raises the words of a full disk when the disk of Folder has next to no
// room left, or the error tells of one.
void CheckRoomLeft(const fs::path& folder, int64_t databaseSize, const std::string& error) {
  const int64_t free = FreeRoom(folder.string());
  if ((free >= 0 && free < static_cast<int64_t>(BackupChunkSize) * 4) || IsOutOfRoomText(error))
    throw TQorBackupRestoreException(BackupNoRoomMessage,
                                     NoRoomText(WindowsTempDirectory(), "the backup", databaseSize, free));
}

// Backs the database up into the file Backup. The embedded engine writes
// the file itself; a server's backup comes through the service's output,
// which takes three times as long: it starts only on a disk that has room
// for the database's size, which no backup of it exceeds.
void WriteBackup(const std::string& databaseName, const db::ServiceLogin& login, const fs::path& backup,
                 int64_t databaseSize) {
  if (db::SplitDatabaseName(databaseName).server.empty()) {
    try {
      db::DatabaseServices(login).Backup(databaseName, backup.string());
    } catch (const std::exception& error) {
      CheckRoomLeft(backup.parent_path(), databaseSize, error.what());
      throw;
    }
    return;
  }
  CheckRoom(WindowsTempDirectory(), databaseSize, "the backup", BackupNoRoomMessage);
  std::ofstream out(backup, std::ios::binary);
  if (!out) throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
  try {
    db::DatabaseServices(login).Backup(databaseName, out);
  } catch (const std::exception& error) {
    CheckRoomLeft(backup.parent_path(), databaseSize, error.what());
    throw;
  }
  out.close();
  if (!out) {
    CheckRoomLeft(backup.parent_path(), databaseSize, "");
    throw EBackupContainerError("Unable to write the backup " + backup.string() + ".");
  }
}

// The trial restore of a backup, run beside the writing of its container
// (both only read the backup) on a thread of its own. Its progress is only
// recorded there; Await tells it on the caller's thread.
class TTrialAlongside {
 public:
  TTrialAlongside(const TQorArchiveTarget& target, std::string backup, std::vector<std::string> places)
      : target_(target), backup_(std::move(backup)), places_(std::move(places)) {
    target_.Progress = [this](int percent) { percent_ = percent; };
    done_ = std::async(std::launch::async, [this] { CheckBackupByTrialRestore(target_, backup_, true, places_); });
  }
  TTrialAlongside(const TTrialAlongside&) = delete;
  TTrialAlongside& operator=(const TTrialAlongside&) = delete;

  int Percent() const { return percent_; }
  // Until the trial has been awaited, its database may be on the disk.
  bool Running() const { return !awaited_; }
  bool Ended() const { return done_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  // Waits for the trial, telling its percentage as it goes, and raises its
  // failure; once awaited, returns at once.
  void Await(const std::function<void(int percent)>& tell) {
    if (awaited_) return;
    while (done_.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) tell(percent_);
    awaited_ = true;
    done_.get();
  }

 private:
  TQorArchiveTarget target_;
  std::string backup_;
  std::vector<std::string> places_;
  std::atomic<int> percent_{0};
  bool awaited_ = false;
  // Last: its destructor waits for the end of the run, before what the run
  // uses goes.
  std::future<void> done_;
};

// The medium as the container's writer sees it while the trial runs: less
// the room the trial may still take, so that the container never crowds a
// trial on the same disk out of its room. Short of room, the writer waits
// for the trial (BeforePublish) and asks again.
class TRoomBesideTrial : public TBackupMedium {
 public:
  TRoomBesideTrial(const TBackupMedium& medium, const TTrialAlongside& trial, int64_t trialRoom)
      : medium_(medium), trial_(trial), trialRoom_(trialRoom) {}
  int64_t FreeSpace(const fs::path& file) const override {
    return medium_.FreeSpace(file) - (trial_.Running() ? trialRoom_ : 0);
  }
  bool DiskPresent(const fs::path& file) const override { return medium_.DiskPresent(file); }
  bool Removable(const fs::path& file) const override { return medium_.Removable(file); }

 private:
  const TBackupMedium& medium_;
  const TTrialAlongside& trial_;
  int64_t trialRoom_;
};

}  // namespace

std::optional<std::string> OtherUsersMessage(int attachments) {
  if (attachments < 2) return std::nullopt;
  const std::string others =
      attachments == 2 ? std::string("1 user is still ") : std::to_string(attachments - 1) + " users are still ";
  return "Currently " + others +
         " in the data.  All other users must be out of the database before you may backup "
         "your data.";
}

int OtherProgramsIn(const std::string& databaseName, const db::ServiceLogin& login) {
  db::Database database;
  database.SetDatabaseName(databaseName);
  if (!login.user.empty()) database.SetParam("user_name", login.user);
  if (!login.password.empty()) database.SetParam("password", login.password);
  if (!login.role.empty()) database.SetParam("sql_role_name", login.role);
  database.Connect();
  const int others = database.OtherProgramsAttachmentCount();
  database.Disconnect();
  return others;
}

std::string BackupContainerName(const std::string& typed) {
  return fs::path(WithoutQuotes(typed)).replace_extension(".bck").string();
}

void BackupData(const std::string& databaseName, const std::string& containerName, const db::ServiceLogin& login,
                TBackupMedium& medium, TBackupPrompts& prompts, const TBackupProgress& progress) {
  const std::string container = BackupContainerName(containerName);
  CheckBackupDestination(container);
  const db::DatabaseLocation location = db::SplitDatabaseName(databaseName);
  const TDatabaseFile database = DatabaseFile(location, login);
  // The backup holds all the county's data: a staging folder of the user's
  // alone, which the next run removes should this one be killed.
  TStagingFolder folder(WindowsTempDirectory());
  const fs::path backup = folder.File(fs::path(location.path).filename().replace_extension(".gdk").string());
  TStepTeller tell(progress);
  tell("Backing up the database...", -1);
  TQorArchiveTarget target;
  SetArchiveTarget(target, location, login);
  BackUpUnlessRestoring(target, location.path, [&] { WriteBackup(databaseName, login, backup, database.Size); });
  if (!location.server.empty()) {
    // The backup is a file of this computer: this computer's engine checks
    // it, in the temporary folder or beside the backup, and a killed check
    // leaves nothing on the server.
    target.ServerName.clear();
    target.AliasPath = (fs::path(WindowsTempDirectory()) / fs::path(location.path).filename()).string();
    target.UserName = db::ServiceLogin{}.user;
    target.Password.clear();
  }
  target.DatabaseSize = database.Size;
  // The check and the container's writing both only read the backup: they
  // run at once, and nothing of the container is put in place before the
  // check has passed.
  tell("Checking the backup...", 0);
  TTrialAlongside trial(target, backup.string(), {fs::path(container).parent_path().string()});
  TRoomBesideTrial room(medium, trial, database.Size > 0 ? RoomForDatabaseCopy(database.Size) : 0);
  int written = 0;
  const auto tellTrial = [&](int percent) { tell("Checking the backup...", percent); };
  TContainerOptions options;
  options.DatabaseSize = database.Size;
  options.Mode = database.Mode;
  options.Progress = [&](int64_t done, int64_t total) {
    written = Percent(done, total);
    // A trial that has ended is taken at once: its failure ends the writing.
    if (trial.Running() && trial.Ended()) trial.Await(tellTrial);
    if (trial.Running()) return tellTrial(trial.Percent());
    tell("Writing the backup file...", written);
  };
  options.BeforePublish = [&] {
    trial.Await(tellTrial);
    tell("Writing the backup file...", written);
  };
  try {
    CompressFile(backup, container, room, prompts, options);
  } catch (...) {
    // A failed check tells more than what it made fail.
    trial.Await(tellTrial);
    throw;
  }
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

TRestoreDataPlace RestoreDataPlace(const std::string& containerName, const std::string& dataFolder,
                                   const TServerMetadata& metadata) {
  TRestoreDataPlace place;
  place.Target = RestoreTarget(containerName, dataFolder);
  const db::DatabaseLocation location = db::SplitDatabaseName(place.Target);
  const std::string name = fs::path(location.path).stem().string();
  TServerAccess access;
  access.ServerName = location.server;
  access.Metadata = metadata;
  if (const std::optional<std::string> path = AliasPathNamed(access, name)) {
    place.AliasName = name;
    place.Target = location.server.empty() ? *path : location.server + ":" + *path;
  }
  const std::string path = db::SplitDatabaseName(place.Target).path;
  // On a server, whatever alias names it or its other names, the alias
  // of the container's name or another.
  place.Replaces = IsEmbeddedServerName(location.server)
                       ? fs::exists(path)
                       : !place.AliasName.empty() || !AliasNamesOf(access, NamedDatabasePath(access, path)).empty();
  return place;
}

std::string RestoreDataClosingWords(const TRestoreOutcome& outcome) {
  return RestoreClosingWords(outcome, "The restore for the selected data is done.");
}

TRestoreOutcome RestoreData(const std::string& containerName, const std::string& dataFolder, bool replace,
                            const db::ServiceLogin& login, TBackupMedium& medium, TBackupPrompts& prompts,
                            const TBackupProgress& progress, const TRestoreDataSettings& settings) {
  const std::string name = WithoutQuotes(containerName);
  const TRestoreDataPlace place = RestoreDataPlace(name, dataFolder, settings.Metadata);
  const db::DatabaseLocation location = db::SplitDatabaseName(place.Target);
  if (!replace && place.Replaces)
    throw EBackupContainerError(
        "The database " + (IsEmbeddedServerName(location.server) ? location.path : place.Target) + " exists already.");
  const TBackupHeader header = ReadBackupHeader(name);
  CheckRoom(WindowsTempDirectory(), header.SourceSize, "the backup read from the backup file", RestoreNoRoomMessage);
  // The disk of the restored database, when it is in reach from here.
  const std::optional<std::string> folderHere =
      ServerFileHere(location.server.empty() ? std::string(LocalServerName) : location.server,
                     fs::path(location.path).parent_path().string());
  // A server's restore keeps a reserve free there besides.
  if (folderHere && header.DatabaseSize > 0)
    CheckRoom(
        *folderHere,
        RoomForDatabaseCopy(header.DatabaseSize) + (IsEmbeddedServerName(location.server) ? 0 : RestoreRoomReserve),
        "the restored database", RestoreNoRoomMessage);
  TStagingFolder folder(WindowsTempDirectory());
  TQorRestoreJob job;
  SetArchiveTarget(job, location, login);
  job.Metadata = settings.Metadata;
  job.ConfirmShutOut = settings.ConfirmShutOut;
  job.BeforeReplace = settings.BeforeReplace;
  job.ConfirmLeftBehind = settings.ConfirmLeftBehind;
  job.AskLastReceiptNumber = settings.AskLastReceiptNumber;
  job.ConfirmDropKept = settings.ConfirmDropKept;
  job.AtStep = settings.AtStep;
  job.DatabaseSize = header.DatabaseSize;
  TStepTeller tell(progress);
  tell("Reading the backup file...", 0);
  job.BackupFile = UncompressFile(name, folder.Path(), medium, prompts, [&](int64_t done, int64_t total) {
                     tell("Reading the backup file...", Percent(done, total));
                   }).string();
  job.BackupOnThisComputer = true;
  tell("Restoring the database...", 0);
  job.Progress = [&](int percent) { tell("Restoring the database...", percent); };
  return RunRestoreJob(job);
}
