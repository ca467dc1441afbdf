#include "foundation/metadata/archive_jobs.h"

#include <filesystem>

#include "foundation/metadata/backup_restore.h"
#include "foundation/metadata/metadata_places.h"
#include "platform/db/database.h"
#include "platform/db/database_services.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace {

bool IsLocal(const TQorArchiveTarget& target) {
  return IsLocalServerName(target.ServerName);
}

void ConnectAsAdministrator(db::Database& database, const TQorArchiveTarget& target, const std::string& path) {
  database.SetDatabaseName(ServerDatabaseName(target.ServerName, path));
  database.SetParam("user_name", target.UserName);
  if (!target.Password.empty()) database.SetParam("password", target.Password);
  database.Connect();
}

db::DatabaseServices AdministratorServices(const TQorArchiveTarget& target) {
  return db::DatabaseServices(db::ServiceLogin{target.UserName, target.Password, {}});
}

TQorBackupRestore Runner(const TQorArchiveTarget& target, const std::string& databasePath,
                         const std::string& backupFile) {
  TQorBackupRestore runner;
  runner.ServerName = target.ServerName;
  runner.DatabasePath = databasePath;
  runner.UserName = target.UserName;
  runner.Password = target.Password;
  runner.BackupFile = backupFile;
  return runner;
}

// The trial database of one run: restored from a backup, checked, and
// dropped when the run ends unless it took the alias database's place.
class TTrialDatabase {
 public:
  explicit TTrialDatabase(const TQorArchiveTarget& target) : target_(target) {}
  ~TTrialDatabase() {
    try {
      Drop();
    } catch (const std::exception&) {
      // Only a leftover file of a failed run; the run's own error counts.
    }
  }
  TTrialDatabase(const TTrialDatabase&) = delete;
  TTrialDatabase& operator=(const TTrialDatabase&) = delete;

  // Restores the backup file into the trial path; FailedMessage is the
  // user's text when that or the check of the result fails.
  void RestoreFrom(const std::string& backupFile, const std::string& failedMessage) {
    if (IsLocal(target_) && std::filesystem::exists(target_.TrialPath))
      throw TQorBackupRestoreException(failedMessage, "The file " + target_.TrialPath + " exists already.");
    made_ = true;
    TQorBackupRestore runner = Runner(target_, target_.TrialPath, backupFile);
    try {
      runner.RestoreDB();
      Verify();
    } catch (const TQorBackupRestoreException& error) {
      throw TQorBackupRestoreException(failedMessage, error.DetailText());
    } catch (const std::exception& error) {
      throw TQorBackupRestoreException(failedMessage, error.what());
    }
  }

  void Drop() {
    if (!made_) return;
    if (IsLocal(target_) && !std::filesystem::exists(target_.TrialPath)) {
      made_ = false;
      return;
    }
    db::Database database;
    try {
      ConnectAsAdministrator(database, target_, target_.TrialPath);
    } catch (const std::exception&) {
      // A partial file the engine cannot open.
      if (!IsLocal(target_)) throw;
      std::filesystem::remove(target_.TrialPath);
      made_ = false;
      return;
    }
    database.DropDatabase();
    made_ = false;
  }

  // The file now belongs to someone else.
  void Release() { made_ = false; }

 private:
  // The restored database opens and its catalogue can be read.
  void Verify() {
    db::Database database;
    ConnectAsAdministrator(database, target_, target_.TrialPath);
    {
      db::Statement query(database, "select count(*) from RDB$RELATIONS");
      query.Execute();
      if (query.Fields(0).AsInteger() <= 0) throw std::runtime_error("The restored database has no catalogue.");
      query.Close();
    }
    database.Disconnect();
  }

  const TQorArchiveTarget& target_;
  bool made_ = false;
};

// Puts the trial database's file in the place of the alias's (shut down)
// database; on a failure the alias's file is put back.
void SwapTrialIntoPlace(const TQorArchiveTarget& target) {
  namespace fs = std::filesystem;
  const fs::path live(target.AliasPath);
  const fs::path trial(target.TrialPath);
  if (!fs::exists(live)) {
    fs::rename(trial, live);
    return;
  }
  fs::permissions(trial, fs::status(live).permissions());
  const fs::path aside(target.AliasPath + ".replaced");
  fs::rename(live, aside);
  try {
    fs::rename(trial, live);
  } catch (...) {
    fs::rename(aside, live);
    throw;
  }
  std::error_code ignored;
  fs::remove(aside, ignored);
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
  Runner(job, job.AliasPath, job.BackupFile).BackupDB();
  if (IsLocal(job) && !std::filesystem::is_regular_file(job.BackupFile))
    throw TQorBackupRestoreException(BackupFailedMessage, "No backup file was written to " + job.BackupFile + ".");
  TTrialDatabase trial(job);
  trial.RestoreFrom(job.BackupFile, BackupFailedMessage);
  trial.Drop();
  WriteDbArchiveRow(job);
}

void RunRestoreJob(const TQorRestoreJob& job) {
  TTrialDatabase trial(job);
  trial.RestoreFrom(job.BackupFile, RestoreFailedMessage);
  TAliasShutdown shutdown(job);
  if (IsLocal(job)) {
    try {
      SwapTrialIntoPlace(job);
    } catch (const std::exception& error) {
      throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
    }
    trial.Release();
    return;
  }
  // A server's files are out of reach: the checked backup is restored over
  // the alias's database. Should that fail, the trial database is kept as
  // the restored copy.
  try {
    Runner(job, job.AliasPath, job.BackupFile).ReplaceDB();
  } catch (const TQorBackupRestoreException& error) {
    trial.Release();
    throw TQorBackupRestoreException(RestoreFailedMessage,
                                     error.DetailText() + "\nThe restored copy is kept at " + job.TrialPath + ".");
  }
}
