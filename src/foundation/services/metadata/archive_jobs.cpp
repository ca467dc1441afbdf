#include "foundation/services/metadata/archive_jobs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "foundation/services/files/disk_room.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staging_folder.h"
#include "foundation/services/metadata/backup_restore.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/trial_restore_process.h"
#include "ground/db/database.h"
#include "ground/db/database_services.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

// A disk without the room a run needs.
class ENoRoom : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsLocal(const TQorArchiveTarget& target) {
  return IsLocalServerName(target.ServerName);
}

void ConnectAsAdministrator(db::Database& database, const TQorArchiveTarget& target, const std::string& path) {
  database.SetDatabaseName(ServerDatabaseName(target.ServerName, path));
  database.SetParam("user_name", target.UserName);
  if (!target.Password.empty()) database.SetParam("password", target.Password);
  if (!target.Role.empty()) database.SetParam("sql_role_name", target.Role);
  database.Connect();
}

db::DatabaseServices AdministratorServices(const TQorArchiveTarget& target) {
  return db::DatabaseServices(db::ServiceLogin{target.UserName, target.Password, {}, target.Role});
}

TQorBackupRestore Runner(const TQorArchiveTarget& target, const std::string& databasePath,
                         const std::string& backupFile) {
  TQorBackupRestore runner;
  runner.ServerName = target.ServerName;
  runner.DatabasePath = databasePath;
  runner.UserName = target.UserName;
  runner.Password = target.Password;
  runner.Role = target.Role;
  runner.BackupFile = backupFile;
  return runner;
}

// What tells one kind of database from another: the schema revisions of
// the revision table (absent when the database has no such table) and the
// user tables.
struct TDatabaseKind {
  bool HasRevisionTable = false;
  std::map<std::string, int> Revisions;
  std::set<std::string> Tables;
};

TDatabaseKind ReadDatabaseKind(db::Database& database) {
  TDatabaseKind kind;
  {
    db::Statement tables(database,
                         "select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                         "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null");
    for (tables.Execute(); !tables.Eof(); tables.Next()) kind.Tables.insert(tables.Fields(0).AsString());
  }
  kind.HasRevisionTable = kind.Tables.count("SY_SCH_REVISIONS") > 0;
  if (!kind.HasRevisionTable) return kind;
  db::Statement revisions(database, "select trim(REVISION_NAME), REVISION_VALUE from SY_SCH_REVISIONS");
  for (revisions.Execute(); !revisions.Eof(); revisions.Next())
    kind.Revisions[revisions.Fields(0).AsString()] = revisions.Fields(1).AsInteger();
  return kind;
}

// The kind of the alias's database; nullopt when it cannot be read (it may
// be missing or damaged, which is why it is being restored).
std::optional<TDatabaseKind> ReadAliasKind(const TQorArchiveTarget& target) {
  try {
    db::Database database;
    ConnectAsAdministrator(database, target, target.AliasPath);
    TDatabaseKind kind = ReadDatabaseKind(database);
    database.Disconnect();
    return kind;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Raises the reason why the restored database must not replace the alias's,
// if there is one.
void CheckSameKind(const TQorArchiveTarget& target, const TDatabaseKind& restored,
                   const std::optional<TDatabaseKind>& alias) {
  const auto refuse = [&](const std::string& reason) {
    throw TQorBackupRestoreException(
        "The backup does not hold a database that can replace '" + target.AliasName + "'. Nothing was restored.",
        reason);
  };
  if (!restored.HasRevisionTable || restored.Revisions.empty())
    refuse("The backup holds no schema revisions: it is not a database of this application.");
  if (!alias || alias->Revisions.empty()) return;
  // A schema added since the backup was made, or a patch applied or undone
  // since, does not make it another kind of database; sharing none does.
  bool shared = false;
  bool sameRevision = true;
  std::string schemas;
  for (const auto& [schema, revision] : alias->Revisions) {
    if (schema.ends_with("_patch")) continue;
    schemas += (schemas.empty() ? "" : ", ") + schema;
    const auto found = restored.Revisions.find(schema);
    if (found == restored.Revisions.end()) {
      sameRevision = false;
      continue;
    }
    shared = true;
    if (found->second > revision)
      refuse("The backup was made by a newer version of this application: schema " + schema + " is at revision " +
             std::to_string(found->second) + ", the database '" + target.AliasName + "' at " +
             std::to_string(revision) + ".");
    sameRevision = sameRevision && found->second == revision;
  }
  if (!shared)
    refuse("The backup is of another kind of database: it holds none of the schemas " + schemas + " of '" +
           target.AliasName + "'.");
  if (!sameRevision) return;
  for (const std::string& table : alias->Tables)
    if (!restored.Tables.count(table))
      refuse("The backup is of another kind of database: the table " + table + " is missing.");
}

// The room a trial of the backup needs: the database's recorded size, else
// the larger of the backup and the database it may replace.
int64_t RoomNeeded(const TQorArchiveTarget& target, const std::string& backupFile) {
  namespace fs = std::filesystem;
  if (target.DatabaseSize > 0) return RoomForDatabaseCopy(target.DatabaseSize);
  std::error_code error;
  uintmax_t size = fs::file_size(backupFile, error);
  if (error) size = 0;
  const uintmax_t live = fs::file_size(target.AliasPath, error);
  if (!error) size = std::max(size, live);
  return RoomForDatabaseCopy(static_cast<int64_t>(size));
}

// The first of Places with Needed bytes free; raises the room there is.
std::string PlaceWithRoom(const std::vector<std::string>& places, int64_t needed) {
  std::string free;
  for (const std::string& place : places) {
    const int64_t room = FreeRoom(place);
    if (room >= needed) return place;
    free += (free.empty() ? "" : ", ") + std::string("the disk of ") + place + " has " + MegabytesText(room) + " free";
  }
  if (places.size() == 1)
    throw ENoRoom("There is not enough room on the disk of " + places.front() +
                  " for the restored database: it needs about " + MegabytesText(needed) + ", and " +
                  MegabytesText(FreeRoom(places.front())) + " are free.");
  throw ENoRoom("There is not enough room on any disk to check the backup by restoring it: it needs about " +
                MegabytesText(needed) + "; " + free + ".");
}

// The trial database of one run: restored from a backup, checked, and
// dropped when the run ends unless it took the alias database's place. On
// the local server it lies in a staging folder, restored by a process of
// its own, so that an engine out of room ends only that process and the
// file of a killed run is removed by the next run or the next open of the
// database.
class TTrialDatabase {
 public:
  // Places: on the local server, the folders the trial may go to, the
  // first with room taken.
  TTrialDatabase(const TQorArchiveTarget& target, std::vector<std::string> places)
      : target_(target), places_(std::move(places)), path_(target.TrialPath) {}
  ~TTrialDatabase() {
    try {
      Drop();
    } catch (const std::exception&) {
      // Only a leftover file of a failed run; the run's own error counts.
    }
  }
  TTrialDatabase(const TTrialDatabase&) = delete;
  TTrialDatabase& operator=(const TTrialDatabase&) = delete;

  const std::string& Path() const { return path_; }

  // Restores the backup file into the trial; FailedMessage is the user's
  // text when that or the check of the result fails, NoRoomMessage when
  // the disk has no room for it. A file of this computer reaches another
  // server through the service's input.
  void RestoreFrom(const std::string& backupFile, const std::string& failedMessage, const std::string& noRoomMessage,
                   bool fileOfThisComputer = false) {
    if (IsLocal(target_)) return RestoreHere(backupFile, failedMessage, noRoomMessage);
    try {
      made_ = true;
      if (fileOfThisComputer) {
        std::ifstream in(backupFile, std::ios::binary);
        if (!in) throw std::runtime_error("Unable to read " + backupFile + ".");
        AdministratorServices(target_).Restore(in, ServerDatabaseName(target_.ServerName, path_), false);
      } else {
        Runner(target_, path_, backupFile).RestoreDB();
      }
      Verify();
    } catch (const TQorBackupRestoreException& error) {
      throw TQorBackupRestoreException(failedMessage, error.DetailText());
    } catch (const std::exception& error) {
      throw TQorBackupRestoreException(failedMessage, error.what());
    }
  }

  void Drop() {
    if (!made_) return;
    if (IsLocal(target_)) {
      // Never opened here but to read it: no engine needs to let it go.
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
      made_ = false;
      return;
    }
    db::Database database;
    ConnectAsAdministrator(database, target_, path_);
    database.DropDatabase();
    made_ = false;
  }

  // The file now belongs to someone else.
  void Release() { made_ = false; }

  TDatabaseKind Kind() const {
    db::Database database;
    ConnectAsAdministrator(database, target_, path_);
    TDatabaseKind kind = ReadDatabaseKind(database);
    database.Disconnect();
    return kind;
  }

 private:
  void RestoreHere(const std::string& backupFile, const std::string& failedMessage, const std::string& noRoomMessage) {
    namespace fs = std::filesystem;
    const int64_t needed = RoomNeeded(target_, backupFile);
    try {
      Stage(PlaceWithRoom(places_, needed));
      made_ = true;
      TTrialRestoreRequest request;
      request.BackupFile = backupFile;
      request.TrialPath = path_;
      request.UserName = target_.UserName;
      request.Password = target_.Password;
      request.ExpectedSize = target_.DatabaseSize > 0 ? target_.DatabaseSize : needed;
      request.Progress = target_.Progress;
      RunTrialRestore(request);
    } catch (const ENoRoom& error) {
      throw TQorBackupRestoreException(noRoomMessage, error.what());
    } catch (const ETrialRestoreNoRoom& error) {
      Drop();
      throw TQorBackupRestoreException(noRoomMessage, error.what());
    } catch (const std::exception& error) {
      Drop();
      throw TQorBackupRestoreException(failedMessage, error.what());
    }
  }

  // The staging folder that holds the trial. Whoever may open the alias's
  // database may remove what a killed run left there.
  void Stage(const std::string& place) {
    namespace fs = std::filesystem;
    const fs::path alias(target_.AliasPath);
    staging_ = std::make_unique<TStagingFolder>(place);
    staging_->ShareLike(target_.AliasPath);
    const fs::path trial(target_.TrialPath);
    path_ = staging_->File(trial.has_filename() ? trial.filename().string() : alias.filename().string());
  }

  // The restored database opens and its catalogue can be read.
  void Verify() {
    db::Database database;
    ConnectAsAdministrator(database, target_, path_);
    {
      db::Statement query(database, "select count(*) from RDB$RELATIONS");
      query.Execute();
      if (query.Fields(0).AsInteger() <= 0) throw std::runtime_error("The restored database has no catalogue.");
      query.Close();
    }
    database.Disconnect();
  }

  const TQorArchiveTarget& target_;
  std::vector<std::string> places_;
  std::unique_ptr<TStagingFolder> staging_;
  std::string path_;
  bool made_ = false;
};

// Puts the trial database's file in the place of the alias's (shut down)
// database in one rename: whatever happens, the alias's path holds either
// the old database whole or the new one.
void SwapTrialIntoPlace(const TQorArchiveTarget& target, const std::string& trialPath) {
  namespace fs = std::filesystem;
  const fs::path live(target.AliasPath);
  if (fs::exists(live)) fs::permissions(trialPath, fs::status(live).permissions());
  fs::rename(trialPath, live);
}

// Shuts the alias's database down and brings it on line again when it goes,
// unless the swap gave the alias a new database.
class TAliasShutdown {
 public:
  explicit TAliasShutdown(const TQorArchiveTarget& target) : target_(target) {
    if (IsLocal(target_) && !std::filesystem::exists(target_.AliasPath)) return;
    AdministratorServices(target_).Shutdown(Name(), 5, db::ShutdownMode::Forced);
    shutDown_ = true;
  }
  ~TAliasShutdown() {
    if (!shutDown_) return;
    try {
      AdministratorServices(target_).BringOnline(Name());
    } catch (const std::exception&) {
      // The run's own error is what the user needs to see.
    }
  }
  TAliasShutdown(const TAliasShutdown&) = delete;
  TAliasShutdown& operator=(const TAliasShutdown&) = delete;

 private:
  std::string Name() const { return ServerDatabaseName(target_.ServerName, target_.AliasPath); }

  const TQorArchiveTarget& target_;
  bool shutDown_ = false;
};

}  // namespace

void WriteDbArchiveRow(const TQorBackupJob& job) {
  // A plain statement: the metadata storage and its row models belong to
  // the main thread.
  db::Database database;
  database.SetDatabaseName(MetadataDatabaseName(job.ServerName));
  database.SetParam("user_name", MetadataUserName);
  database.SetParam("password", job.MetadataPassword);
  database.Connect();
  {
    db::Transaction transaction(database);  // rolled back unless committed
    transaction.Start();
    db::Statement insert(database,
                         "insert into DB_ARCHIVES (ALIAS_SUITE, ALIAS_NAME, ARCHIVE_STAMP, ARCHIVE_PATH, "
                         "ARCHIVE_COMMENT) values (:suite, :alias, :stamp, :path, :comment)",
                         &transaction);
    insert.ParamByName("suite").SetString(job.Suite);
    insert.ParamByName("alias").SetString(job.AliasName);
    insert.ParamByName("stamp").SetDateTime(job.Stamp);
    insert.ParamByName("path").SetString(job.BackupFile);
    insert.ParamByName("comment").SetString(job.Comment.substr(0, MaxArchiveText));
    insert.Execute();
    insert.Close();
    transaction.Commit();
  }
  database.Disconnect();
}

void RunBackupJob(const TQorBackupJob& job) {
  if (!IsLocal(job)) {
    Runner(job, job.AliasPath, job.BackupFile).BackupDB();
    CheckBackupByTrialRestore(job, job.BackupFile);
    WriteDbArchiveRow(job);
    return;
  }
  // Written and checked in a staging folder beside it: a backup of the same
  // name is replaced only by a whole one that restores.
  namespace fs = std::filesystem;
  const auto failed = [](const std::exception& error) {
    return TQorBackupRestoreException(BackupFailedMessage, error.what());
  };
  std::unique_ptr<TStagingFolder> staging;
  try {
    staging = std::make_unique<TStagingFolder>(fs::path(job.BackupFile).parent_path().string(), job.BackupFile);
  } catch (const std::exception& error) {
    throw failed(error);
  }
  const std::string staged = staging->File(fs::path(job.BackupFile).filename().string());
  Runner(job, job.AliasPath, staged).BackupDB();
  if (!fs::is_regular_file(staged))
    throw TQorBackupRestoreException(BackupFailedMessage, "No backup file was written to " + job.BackupFile + ".");
  fs::perms mode{};
  std::string digest;
  try {
    // The backup holds everything the database does: no one else may read it.
    mode = fs::status(job.AliasPath).permissions() & fs::perms::mask;
    fs::permissions(staged, mode);
    digest = FileSha256(staged);
  } catch (const std::exception& error) {
    throw failed(error);
  }
  CheckBackupByTrialRestore(job, staged, false, {fs::path(job.BackupFile).parent_path().string()});
  try {
    // An old checksum must not stand beside the new backup.
    fs::remove(ChecksumFileName(job.BackupFile));
    fs::rename(staged, job.BackupFile);
    WriteChecksumFile(job.BackupFile, digest, static_cast<unsigned>(mode));
  } catch (const std::exception& error) {
    throw failed(error);
  }
  WriteDbArchiveRow(job);
}

void CheckBackupByTrialRestore(const TQorArchiveTarget& target, const std::string& backupFile, bool fileOfThisComputer,
                               const std::vector<std::string>& otherPlaces) {
  namespace fs = std::filesystem;
  // Beside the database first; where there is no room, wherever there is.
  std::vector<std::string> places{fs::path(target.AliasPath).parent_path().string()};
  for (std::string place : otherPlaces) {
    if (place.empty()) place = ".";
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  }
  std::string temp = WindowsTempDirectory();
  if (temp.size() > 1 && temp.back() == '/') temp.pop_back();
  if (std::find(places.begin(), places.end(), temp) == places.end()) places.push_back(temp);
  TTrialDatabase trial(target, places);
  trial.RestoreFrom(backupFile, BackupFailedMessage, BackupNoRoomMessage, fileOfThisComputer);
  trial.Drop();
}

// Refuses a backup file whose bytes differ from those it had when it was made.
static void CheckBackupChecksum(const TQorRestoreJob& job) {
  if (job.ExpectedSha256.empty()) return;
  std::string actual;
  try {
    actual = FileSha256(job.BackupFile);
  } catch (const std::exception& error) {
    throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
  }
  if (actual != job.ExpectedSha256)
    throw TQorBackupRestoreException(
        "The backup file is damaged: it changed after it was made. Nothing was restored.",
        "The SHA-256 of " + job.BackupFile + " is " + actual + "; " + ChecksumFileName(job.BackupFile) +
            " recorded " + job.ExpectedSha256 + ".");
}

void RunRestoreJob(const TQorRestoreJob& job) {
  CheckBackupChecksum(job);
  // Beside the database: the restored copy takes its place in one rename.
  TTrialDatabase trial(job, {std::filesystem::path(job.AliasPath).parent_path().string()});
  trial.RestoreFrom(job.BackupFile, RestoreFailedMessage, RestoreNoRoomMessage, job.BackupOnThisComputer);
  CheckSameKind(job, trial.Kind(), ReadAliasKind(job));
  TAliasShutdown shutdown(job);
  if (IsLocal(job)) {
    try {
      SwapTrialIntoPlace(job, trial.Path());
    } catch (const std::exception& error) {
      throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
    }
    trial.Release();
    return;
  }
  // A server's files are out of reach: the checked backup is restored over
  // the alias's database. Should that fail, the trial database is kept as
  // the restored copy.
  const auto keepTrial = [&](const std::string& detail) {
    trial.Release();
    return TQorBackupRestoreException(RestoreFailedMessage, detail + "\nThe restored copy is kept at " + trial.Path() + ".");
  };
  try {
    if (job.BackupOnThisComputer) {
      std::ifstream in(job.BackupFile, std::ios::binary);
      if (!in) throw std::runtime_error("Unable to read " + job.BackupFile + ".");
      AdministratorServices(job).Restore(in, ServerDatabaseName(job.ServerName, job.AliasPath), true);
    } else {
      Runner(job, job.AliasPath, job.BackupFile).ReplaceDB();
    }
  } catch (const TQorBackupRestoreException& error) {
    throw keepTrial(error.DetailText());
  } catch (const std::exception& error) {
    throw keepTrial(error.what());
  }
}
