#include "foundation/services/metadata/archive_jobs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "foundation/services/files/disk_room.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staging_folder.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/backup_restore.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/trial_restore_process.h"
#include "ground/db/database.h"
#include "ground/db/database_attachments.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/database_services.h"
#include "ground/db/engine_file_claim.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_sys_utils.h"
#include "ground/values/regional_formats.h"

namespace {

// A disk without the room a run needs.
class ENoRoom : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

bool IsLocal(const TQorArchiveTarget& target) {
  return IsEmbeddedServerName(target.ServerName);
}

// A backup fed to a server's restore, cut short once the disk of the
// restored database, seen from here, has less than the reserve free. An
// engine that runs out of room holds the half-restored file until the
// server restarts; one whose input ends leaves it shut down to a single
// attachment, to be dropped by the run or the next open.
class TRoomWatchedInput : public std::streambuf {
 public:
  TRoomWatchedInput(std::istream& in, std::optional<std::string> folder) : in_(in), folder_(std::move(folder)) {}

  bool Stopped() const { return stopped_; }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (stopped_) return traits_type::eof();
    if (folder_) {
      const int64_t free = FreeRoom(*folder_);
      if (free >= 0 && free < RestoreRoomReserve) {
        stopped_ = true;
        return traits_type::eof();
      }
    }
    in_.read(buffer_, sizeof buffer_);
    const std::streamsize got = in_.gcount();
    if (got <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::istream& in_;
  std::optional<std::string> folder_;
  bool stopped_ = false;
  char buffer_[256 * 1024];
};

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

// Keeps a file that the server makes at Path no looser than Mode while it
// lives, when the server is this computer (its files are then in reach):
// the engine makes new databases with modes of its own.
class TModeKeeper {
 public:
  TModeKeeper(const TQorArchiveTarget& target, const std::string& path, std::optional<unsigned> mode)
      : here_(ServerFileHere(target.ServerName, path)), mode_(mode) {
    if (!here_ || !mode_) return;
    watcher_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      while (!stop_) {
        Tighten();
        stopped_.wait_for(lock, std::chrono::milliseconds(20));
      }
    });
  }
  ~TModeKeeper() {
    if (!watcher_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_all();
    watcher_.join();
    Tighten();
  }
  TModeKeeper(const TModeKeeper&) = delete;
  TModeKeeper& operator=(const TModeKeeper&) = delete;

 private:
  void Tighten() {
    struct stat info {};
    if (stat(here_->c_str(), &info) != 0) return;
    const unsigned mode = static_cast<unsigned>(info.st_mode & 07777);
    if ((mode & ~*mode_) != 0) chmod(here_->c_str(), static_cast<mode_t>(mode & *mode_));
  }

  std::optional<std::string> here_;
  std::optional<unsigned> mode_;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stop_ = false;
  std::thread watcher_;
};

// The mode of a database file, when it is in reach from here.
std::optional<unsigned> DatabaseMode(const TQorArchiveTarget& target, const std::string& path) {
  const std::optional<std::string> here = ServerFileHere(target.ServerName, path);
  struct stat info {};
  if (!here || stat(here->c_str(), &info) != 0) return std::nullopt;
  return static_cast<unsigned>(info.st_mode & 07777);
}

// The trial database of one run: restored from a backup, checked, and
// dropped when the run ends unless it took the alias database's place. On
// the local server it lies in a staging folder, restored by a process of
// its own, so that an engine out of room ends only that process and the
// file of a killed run is removed by the next run or the next open of the
// database. On another server it is a database of a name of its own beside
// the alias's (ServerPath), shut down to the run's one attachment as soon
// as the engine has restored it, so that what a killed run leaves is found
// and dropped by the next open or run (DropLeftoversBeside).
class TTrialDatabase {
 public:
  // Places: on the local server, the folders the trial may go to, the
  // first with room taken. ServerPath: the trial's path on another server.
  TTrialDatabase(const TQorArchiveTarget& target, std::vector<std::string> places, std::string serverPath = {})
      : target_(target), places_(std::move(places)), path_(IsLocal(target) ? target.TrialPath : serverPath) {}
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
    // What a killed run left under this name goes first; a file that stays
    // belongs to a run still going.
    DropLeftoverDatabase(target_, path_);
    if (ServerDatabaseExists(target_, path_))
      throw TQorBackupRestoreException(failedMessage,
                                       "The server still holds " + Name() +
                                           ": another restore or backup check of this database is under way, "
                                           "or the server has not let go of one that failed.  Try again later.");
    if (fileOfThisComputer) backupHere_ = backupFile;
    try {
      made_ = true;
      {
        const TModeKeeper mode(target_, path_, DatabaseMode(target_, target_.AliasPath));
        if (fileOfThisComputer) {
          std::ifstream in(backupFile, std::ios::binary);
          if (!in) throw std::runtime_error("Unable to read " + backupFile + ".");
          TRoomWatchedInput watched(in, ServerFileHere(target_.ServerName, Folder()));
          std::istream fed(&watched);
          try {
            AdministratorServices(target_).Restore(fed, Name(), false);
          } catch (const std::exception&) {
            if (!watched.Stopped()) throw;
          }
          if (watched.Stopped()) {
            stoppedForRoom_ = true;
            throw std::runtime_error("The restore was stopped before the disk was full.");
          }
        } else {
          Runner(target_, path_, backupFile).RestoreDB();
        }
      }
      // Until it is put in place, the run's attachment is the only one.
      AdministratorServices(target_).Shutdown(Name(), 0, db::ShutdownMode::Forced, db::ShutdownState::Single);
      Verify();
    } catch (const TQorBackupRestoreException& error) {
      throw RestoreFailure(failedMessage, noRoomMessage, error.DetailText());
    } catch (const std::exception& error) {
      throw RestoreFailure(failedMessage, noRoomMessage, error.what());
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

  // A trial on another server on line again, for the alias that now names it.
  void BringOnline() { AdministratorServices(target_).BringOnline(Name()); }

  TDatabaseKind Kind() const {
    db::Database database;
    ConnectAsAdministrator(database, target_, path_);
    TDatabaseKind kind = ReadDatabaseKind(database);
    database.Disconnect();
    return kind;
  }

 private:
  std::string Name() const { return ServerDatabaseName(target_.ServerName, path_); }
  // The trial's folder, with its separator.
  std::string Folder() const { return path_.substr(0, path_.find_last_of("/\\") + 1); }

  // The engine's words of a full disk become the words of room.
  TQorBackupRestoreException RestoreFailure(const std::string& failedMessage, const std::string& noRoomMessage,
                                            const std::string& detail) const {
    if (!stoppedForRoom_ && !IsOutOfRoomText(detail)) return TQorBackupRestoreException(failedMessage, detail);
    const std::string folder = Folder();
    int64_t size = target_.DatabaseSize > 0 ? target_.DatabaseSize : ServerDatabaseSize(target_, target_.AliasPath);
    // A backup that records no size: the database is at least as large as
    // its backup file.
    std::error_code unread;
    if (size <= 0 && !backupHere_.empty()) size = static_cast<int64_t>(std::filesystem::file_size(backupHere_, unread));
    if (unread) size = 0;
    const std::optional<std::string> here = ServerFileHere(target_.ServerName, folder);
    const std::string what =
        failedMessage == BackupFailedMessage ? "the database that checks the backup" : "the restored database";
    // The engine sorts the keys of the indexes it builds in its own
    // temporary folder.
    const bool sorting = detail.find("free disk space exhausted") != std::string::npos;
    const std::string room =
        sorting ? NoRoomText("the server's temporary folder", "the engine's sorting while it restores the backup",
                             size > 0 ? RoomForDatabaseCopy(size) : 0, -1)
                : NoRoomText(ServerDatabaseName(target_.ServerName, folder), what,
                             size > 0 ? RoomForDatabaseCopy(size) + (stoppedForRoom_ ? RestoreRoomReserve : 0) : 0,
                             here ? FreeRoom(*here) : -1);
    return TQorBackupRestoreException(noRoomMessage, room + "\nThe server said: " + detail);
  }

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
  // The backup restored, when it is a file of this computer.
  std::string backupHere_;
  bool made_ = false;
  // The restore's input was cut for want of room on the server's disk.
  bool stoppedForRoom_ = false;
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

// Who else is in the database at Path, which the run itself is not in.
std::vector<db::AttachmentInfo> OthersIn(const TQorArchiveTarget& target, const std::string& path) {
  db::Database database;
  try {
    ConnectAsAdministrator(database, target, path);
  } catch (const db::EDatabaseError& error) {
    // A database that does not open (damaged, which may be why it is
    // restored) has nobody in it to name.
    Log("Who is in " + ServerDatabaseName(target.ServerName, path) + " could not be read: " + error.what());
    return {};
  }
  std::vector<db::AttachmentInfo> others = db::OtherAttachments(database);
  database.Disconnect();
  return others;
}

// The job's answer to shutting Others out: true to go on, or the refusal
// in words naming them.
bool AgreeToShutOut(const TQorRestoreJob& job, const std::vector<db::AttachmentInfo>& given) {
  std::vector<db::AttachmentInfo> others = given;
  std::string programs;
  // The embedded engine's monitoring tables tell no program or process: the
  // processes that have the file open do.
  if (IsLocal(job)) {
    const std::vector<std::pair<int, std::string>> processes = db::ProcessesWithDatabaseOpen(job.AliasPath);
    const auto untold =
        std::count_if(others.begin(), others.end(), [](const db::AttachmentInfo& other) { return other.pid == 0; });
    // One attachment only to one process: another attachment may be of the
    // program that restores, which the processes do not list.
    if (untold == 1 && processes.size() == 1) {
      for (db::AttachmentInfo& other : others)
        if (other.pid == 0) {
          other.pid = processes.front().first;
          if (other.process.empty()) other.process = processes.front().second;
        }
    } else if (untold) {
      for (const auto& [pid, name] : processes)
        programs += (programs.empty() ? "; the programs in it: " : ", ") +
                    (name.empty() ? std::string("process ") : name + ", process ") + std::to_string(pid);
    }
  }
  const std::string names = AttachmentsText(others) + programs;
  const std::string in = "Other users are in the database '" + job.AliasName + "': " + names + ".";
  if (job.ConfirmShutOut &&
      job.ConfirmShutOut(in + "  A restore replaces the database under them: shut them out now and restore?  What "
                              "they have not yet saved or posted is lost."))
    return true;
  throw TQorBackupRestoreException(
      in + "  All other users must be out of the database before it is restored.  Nothing was restored.",
      "In " + ServerDatabaseName(job.ServerName, job.AliasPath) + ": " + names + ".");
}

// Shuts the database at Path down while it is replaced, and brings it on
// line again when it goes unless the swap gave it up. Someone still in it
// is shut out only when the job agreed to it before, or agrees now.
class TAliasShutdown {
 public:
  TAliasShutdown(const TQorRestoreJob& job, std::string path, db::ShutdownState state, bool agreed)
      : job_(job), path_(std::move(path)) {
    if (IsLocal(job_) && !std::filesystem::exists(path_)) return;
    db::DatabaseServices services = AdministratorServices(job_);
    try {
      // A run killed while it held the database shut down left it so; the
      // engine refuses a shutdown it is already in.
      services.BringOnline(Name());
    } catch (const db::EDatabaseError& error) {
      throw Failed(error);
    }
    if (!agreed) {
      try {
        // Nobody comes in meanwhile; someone who came in since the start is
        // asked about.
        services.Shutdown(Name(), 0, db::ShutdownMode::DenyNewAttachments, state);
        shutDown_ = true;
        return;
      } catch (const db::EDatabaseError& error) {
        const std::vector<db::AttachmentInfo> others = OthersIn(job_, path_);
        if (others.empty()) {
          BringOnline();
          throw Failed(error);
        }
        AgreeToShutOut(job_, others);
      }
    }
    try {
      services.Shutdown(Name(), 0, db::ShutdownMode::Forced, state);
    } catch (const std::exception& error) {
      // The destructor of a constructor that raised does not run.
      BringOnline();
      throw Failed(error);
    }
    shutDown_ = true;
  }
  ~TAliasShutdown() {
    if (shutDown_) BringOnline();
  }
  TAliasShutdown(const TAliasShutdown&) = delete;
  TAliasShutdown& operator=(const TAliasShutdown&) = delete;

  // The database was replaced: it stays as it is.
  void GiveUp() { shutDown_ = false; }

 private:
  std::string Name() const { return ServerDatabaseName(job_.ServerName, path_); }

  TQorBackupRestoreException Failed(const std::exception& error) const {
    return TQorBackupRestoreException("The database " + Name() +
                                          " could not be shut down to be replaced, so nothing was restored.  Make "
                                          "sure the administrator's login may shut it down and that it is not "
                                          "damaged, then restore again.",
                                      error.what());
  }

  void BringOnline() noexcept {
    try {
      AdministratorServices(job_).BringOnline(Name());
    } catch (const std::exception&) {
      // The run's own error is what the user needs to see.
    }
  }

  const TQorRestoreJob& job_;
  std::string path_;
  bool shutDown_ = false;
};

// An attachment held to a database while it lives.
class THeldAttachment {
 public:
  THeldAttachment(const TQorArchiveTarget& target, const std::string& path) {
    ConnectAsAdministrator(database_, target, path);
  }

 private:
  db::Database database_;
};

// The run's hold on the database it replaces: an attachment of its own
// that holds the row of SY_RESTORE_GATE, so that every other open is
// refused in words ("a restore is under way") from the moment the others
// are shut out until the restored database stands in its place. The hold
// is the attachment's: a killed run's ends with it, and the database is
// never left shut down. Others are ended through the engine's monitoring
// tables, not by a shutdown.
class TRestoreGate {
 public:
  // Takes the gate of the database at Path; Held() is false when it has
  // none (a database of another kind or not brought up to date) or does
  // not open.
  TRestoreGate(const TQorArchiveTarget& target, const std::string& path)
      : name_(ServerDatabaseName(target.ServerName, path)) {
    const std::string file = IsLocal(target) ? FileAt(path) : std::string();
    try {
      database_.SetRestoreGateChecked(false);
      ConnectAsAdministrator(database_, target, path);
    } catch (const db::EDatabaseError& error) {
      // Held by a program that does not answer: not a database without a
      // gate, and nothing may be done to it until that program goes on.
      if (error.IsOpenHeld()) throw;
      Log("The restore cannot hold " + name_ + ": " + error.what());
      return;
    }
    // Only a database without the gate takes the road without it; another
    // restore holding the gate refuses this one at once, named.
    if (!HasGate()) {
      Log("The database " + name_ + " has no restore gate.");
      database_.Disconnect();
      return;
    }
    RefuseWhileAnotherHolds();
    for (int tries = 1;; ++tries) {
      hold_ = std::make_unique<db::Transaction>(database_);
      hold_->SetParams({"read_committed", "rec_version", "nowait"});
      try {
        hold_->Start();
        db::Statement take(database_, "update SY_RESTORE_GATE set HOLDER = current_connection where GATE_ID = 1",
                           hold_.get());
        take.Execute();
        const bool taken = take.RowsAffected() == 1;
        take.Close();
        if (!taken) throw db::EDatabaseError("The gate of " + name_ + " has no row.");
        StillNamedBy(target, path, file);
        WriteHolder();
        return;
      } catch (const TQorBackupRestoreException&) {
        hold_.reset();
        database_.Disconnect();
        throw;
      } catch (const db::EDatabaseError& error) {
        hold_.reset();
        // An open asks the gate for a moment; another restore holds it.
        if (error.IsUpdateConflict() && tries < 100) {
          RefuseWhileAnotherHolds();
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
        if (error.IsUpdateConflict()) throw AnotherRestore({});
        // The gate is there: whatever kept it from being taken (another
        // restore that shut this one out, say) is no road without it.
        try {
          database_.Disconnect();
        } catch (const db::EDatabaseError&) {
          // Gone already.
        }
        try {
          database_.SetRestoreGateChecked(false);
          ConnectAsAdministrator(database_, target, path);
          RefuseWhileAnotherHolds();
          database_.Disconnect();
        } catch (const db::EDatabaseError&) {
          // Told below.
        }
        throw TQorBackupRestoreException(RestoreFailedMessage + std::string("  Nothing was restored."),
                                         "The gate of " + name_ + " could not be taken: " + error.what());
      }
    }
  }
  ~TRestoreGate() {
    try {
      Release();
    } catch (const std::exception&) {
      // The attachment goes with the object either way.
    }
  }
  TRestoreGate(const TRestoreGate&) = delete;
  TRestoreGate& operator=(const TRestoreGate&) = delete;

  bool Held() const { return hold_ != nullptr; }
  db::Database& Database() { return database_; }

  std::vector<db::AttachmentInfo> Others() { return db::OtherAttachments(database_); }

  // Ends every other attachment, and those that were still coming in.
  void EndOthers() {
    for (int tries = 0; tries < 100; ++tries) {
      {
        db::Transaction transaction(database_);
        transaction.SetParams({"read_committed", "rec_version", "nowait"});
        transaction.Start();
        db::Statement end(database_,
                          "delete from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 and "
                          "MON$ATTACHMENT_ID <> current_connection",
                          &transaction);
        end.Execute();
        end.Close();
        transaction.Commit();
      }
      if (Others().empty()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw TQorBackupRestoreException(RestoreFailedMessage, "Other users could not be shut out of " + name_ + ".");
  }

  // Marks the database, before another takes its place, as replaced unless
  // Path (on this computer, of the file File) still names it: committed at
  // once while the gate stays held, so that a run killed from here on leaves
  // it refusing every open but one through that path, and sending the others
  // to Alias. False when the gate has no room for the mark (a database not
  // brought up to date).
  bool MarkPending(const std::string& path, const std::string& file, const std::string& alias) {
    if (!hold_) return false;
    try {
      return CommitApart("update SY_RESTORE_GATE_HOLDER set REPLACEDPATH = :PATH, REPLACEDFILE = :FILEID, "
                         "ALIASNAME = :ALIAS where GATE_ID = 1",
                         [&](db::Statement& mark) {
                           mark.ParamByName("PATH").SetString(path);
                           mark.ParamByName("ALIAS").SetString(alias.substr(0, 30));
                           if (file.empty())
                             mark.ParamByName("FILEID").Clear();
                           else
                             mark.ParamByName("FILEID").SetString(file);
                         }) == 1;
    } catch (const db::EDatabaseError& error) {
      Log("The database " + name_ + " could not be marked before it is replaced: " + error.what());
      return false;
    }
  }

  // Undoes a pending mark: of a run that did not move after all, or of one
  // killed before it moved, on the database the path still names.
  void ClearPending() noexcept {
    try {
      CommitApart("update SY_RESTORE_GATE_HOLDER set REPLACEDPATH = null, REPLACEDFILE = null "
                  "where GATE_ID = 1 and REPLACEDPATH is not null");
    } catch (const std::exception& error) {
      // A gate of before the pending mark has none; else the next open
      // through the path undoes it.
      Log("The pending mark of " + name_ + " could not be undone: " + error.what());
    }
  }

  // Marks the database replaced, once another stands in its place: an
  // engine that still reaches its file is refused for good, told to log in
  // through Alias (empty when the run knows none).
  void MarkReplaced(const std::string& alias) {
    if (!hold_) return;
    try {
      db::Statement name(database_, "update SY_RESTORE_GATE_HOLDER set ALIASNAME = :ALIAS where GATE_ID = 1",
                         hold_.get());
      name.ParamByName("ALIAS").SetString(alias.substr(0, 30));
      name.Execute();
      name.Close();
    } catch (const db::EDatabaseError& error) {
      // A gate without its holder row: the words leave the alias out.
      Log("The alias of " + name_ + " could not be written beside its mark: " + error.what());
    }
    db::Statement mark(database_, "update SY_RESTORE_GATE set HOLDER = -1 where GATE_ID = 1", hold_.get());
    mark.Execute();
    mark.Close();
    hold_->Commit();
    hold_.reset();
  }

  // Lets the gate go and leaves the database.
  void Release() {
    if (hold_) {
      hold_->Rollback();
      hold_.reset();
    }
    database_.Disconnect();
  }

  // Drops the database the run replaced: it lets the gate go and drops the
  // database at once through its own attachment.
  void DropDatabase() {
    if (hold_) {
      hold_->Rollback();
      hold_.reset();
    }
    database_.DropDatabase();
  }

 private:
  // The identity of the file at Path on this computer.
  static std::string FileAt(const std::string& path) {
    return db::DatabaseFileIdentity(db::CanonicalDatabasePath(path));
  }

  // Whether the database has the gate and its row.
  bool HasGate() {
    try {
      db::Transaction transaction(database_);
      transaction.SetParams({"read_committed", "rec_version", "read"});
      transaction.Start();
      db::Statement query(database_, "select count(*) from SY_RESTORE_GATE where GATE_ID = 1", &transaction);
      query.Execute();
      const bool there = query.Fields(0).AsInteger() == 1;
      query.Close();
      transaction.Commit();
      return there;
    } catch (const db::EDatabaseError&) {
      return false;
    }
  }

  TQorBackupRestoreException AnotherRestore(const std::string& holder) const {
    return TQorBackupRestoreException("Another restore of the database is under way" + holder +
                                          ".  Nothing was restored; restore again once it is "
                                          "done.",
                                      name_);
  }

  // Raises, naming it (workstation, user, process, attachment and since
  // when), when another restore holds the gate: the probe every open makes,
  // asked a moment longer than another open's probe may hold it.
  void RefuseWhileAnotherHolds() {
    const std::string underWay = "A restore of this database is under way";
    for (int tries = 1;; ++tries) {
      try {
        db::Transaction transaction(database_);
        transaction.SetParams({"read_committed", "rec_version", "nowait"});
        transaction.Start();
        db::Statement ask(database_, "execute procedure SY_RESTORE_UNDER_WAY", &transaction);
        ask.Execute();
        ask.Close();
        transaction.Rollback();
        return;
      } catch (const db::EDatabaseError& error) {
        const std::string said = error.ExceptionMessage();
        // Marked or pending: the checks of the run tell those.
        if (!error.IsException("E_RESTORE_UNDER_WAY") || !said.starts_with(underWay)) return;
        if (tries < 20) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
        const size_t end = said.find(';');
        throw AnotherRestore(
            said.substr(underWay.size(), end == std::string::npos ? std::string::npos : end - underWay.size()));
      }
    }
  }

  TQorBackupRestoreException ReplacedMeanwhile(const std::string& why) const {
    return TQorBackupRestoreException(
        "Another restore of the database put a restored database in its place while this one began.  Nothing was "
        "restored; restore again to restore over the database that is in place now.",
        name_ + ": " + why + ".");
  }

  // Raises unless Path, once the gate is held (nobody moves the path
  // meanwhile), still names the database held: on this computer the file
  // there is the one it was (File) before the run came in; on a server an
  // alias still names the path. A run that waited on the gate while another
  // put a restored database in place holds the one replaced, and would
  // restore over a database nobody reaches by the path any more.
  void StillNamedBy(const TQorArchiveTarget& target, const std::string& path, const std::string& file) const {
    if (IsLocal(target)) {
      if (file.empty() || FileAt(path) != file) throw ReplacedMeanwhile("another file took its path");
      return;
    }
    const std::optional<int> aliases = AliasesNaming(target, path);
    if (aliases && *aliases == 0) throw ReplacedMeanwhile("no alias names it any more");
  }

  // Writes who holds the gate on its holder row, committed at once in a
  // transaction of its own, once the gate is taken: an open refused while
  // the run holds it names the run, and one that comes after it names none.
  void WriteHolder() {
    try {
      CommitApart(
          "update SY_RESTORE_GATE_HOLDER set ATTACHMENTID = current_connection, WORKSTATION = :WORKSTATION, "
          "HOLDERUSER = current_user, PROCESSID = :PROCESSID, HELDSINCE = current_timestamp, ALIASNAME = null "
          "where GATE_ID = 1",
          [](db::Statement& write) {
            write.ParamByName("WORKSTATION").SetString(WorkstationName().substr(0, 255));
            write.ParamByName("PROCESSID").SetInt32(static_cast<int32_t>(getpid()));
          });
    } catch (const db::EDatabaseError& error) {
      // The gate holds all the same; the words name no one new.
      Log("The restore holding " + name_ + " could not write its name there: " + error.what());
    }
    // A run killed before it moved left its mark pending on the database the
    // path still names: this run holds that database now.
    ClearPending();
  }

  // Runs Sql, its parameters set by Bind, in a transaction of its own that
  // does not wait and is committed at once; answers the rows it changed.
  int64_t CommitApart(const std::string& sql, const std::function<void(db::Statement&)>& bind = {}) {
    db::Transaction transaction(database_);
    transaction.SetParams({"read_committed", "rec_version", "nowait"});
    transaction.Start();
    db::Statement statement(database_, sql, &transaction);
    if (bind) bind(statement);
    statement.Execute();
    const int64_t rows = statement.RowsAffected();
    statement.Close();
    transaction.Commit();
    return rows;
  }

  std::string name_;
  db::Database database_;
  std::unique_ptr<db::Transaction> hold_;
};

// Holds the database the job replaces: the others in it are named in the
// question and ended when the job agrees, and nobody comes in until the
// gate goes. Not held (Held() false) when the database has no gate.
void HoldAgainstOthers(const TQorRestoreJob& job, TRestoreGate& gate) {
  if (!gate.Held()) return;
  const std::vector<db::AttachmentInfo> others = gate.Others();
  if (others.empty()) return;
  AgreeToShutOut(job, others);
  gate.EndOthers();
}

// The kind of the database the gate holds; nullopt when it cannot be read.
std::optional<TDatabaseKind> ReadHeldKind(TRestoreGate& gate) {
  try {
    return ReadDatabaseKind(gate.Database());
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The numbers a database has handed out, as SY_RESTORE_COUNTERS lists them:
// a generator, or the column of a one-row counter table.
struct TCounter {
  std::string Name;
  std::string Column;
  int64_t Value = 0;
  bool Receipts = false;
};

// A name the run may put into a statement as it is: upper-case letters,
// digits, "_" and "$", a letter first.
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.size() > 63 || name[0] < 'A' || name[0] > 'Z') return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'; });
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

// The counters of a database; raises when it does not tell them.
std::vector<TCounter> ReadCounters(db::Database& database) {
  std::vector<TCounter> counters;
  db::Transaction transaction(database);
  transaction.SetParams({"read_committed", "rec_version", "nowait"});
  transaction.Start();
  db::Statement query(
      database, "select trim(COUNTERNAME), trim(COUNTERCOLUMN), LASTVALUE, RECEIPTNUMBERS from SY_RESTORE_COUNTERS",
      &transaction);
  for (query.Execute(); !query.Eof(); query.Next()) {
    TCounter counter{query.Fields(0).AsString(), query.Fields(1).AsString(), query.Fields(2).AsInt64(),
                     query.Fields(3).AsString() == "Y"};
    if (!IsPlainName(counter.Name) || (!counter.Column.empty() && !IsPlainName(counter.Column))) {
      Log("A restore does not carry the counter " + counter.Name + ": its name is not a plain name.");
      continue;
    }
    counters.push_back(counter);
  }
  query.Close();
  transaction.Rollback();
  return counters;
}

// The counter's value in Database; none when it has no such counter.
std::optional<int64_t> CounterValue(db::Database& database, db::Transaction& transaction, const TCounter& counter) {
  const std::string sql = counter.Column.empty()
                              ? "select gen_id(\"" + counter.Name + "\", 0) from RDB$DATABASE"
                              : "select max(\"" + counter.Column + "\") from \"" + counter.Name + "\"";
  try {
    db::Statement query(database, sql, &transaction);
    query.Execute();
    const std::optional<int64_t> value =
        query.Eof() || query.Fields(0).IsNull() ? std::optional<int64_t>(0) : query.Fields(0).AsInt64();
    query.Close();
    return value;
  } catch (const db::EDatabaseError& error) {
    Log("The restored database has no counter " + counter.Name + ": " + FirstLine(error.what()));
    return std::nullopt;
  }
}

// Raises the counter in Database from Current to Value.
void RaiseCounter(db::Database& database, db::Transaction& transaction, const TCounter& counter, int64_t current,
                  int64_t value) {
  if (value <= current) return;
  const std::string sql =
      counter.Column.empty()
          ? "select gen_id(\"" + counter.Name + "\", " + std::to_string(value - current) + ") from RDB$DATABASE"
          : "update \"" + counter.Name + "\" set \"" + counter.Column + "\" = " + std::to_string(value) + " where \"" +
                counter.Column + "\" < " + std::to_string(value) + " or \"" + counter.Column + "\" is null";
  db::Statement raise(database, sql, &transaction);
  raise.Execute();
  raise.Close();
}

// What the database a restore replaces posted after the backup was made.
struct TLeftBehind {
  int Receipts = 0;
  Currency Money;
};

std::optional<TLeftBehind> PostedAfter(db::Database& replaced, int64_t receiptNumber) {
  try {
    db::Transaction transaction(replaced);
    transaction.SetParams({"read_committed", "rec_version", "nowait"});
    transaction.Start();
    db::Statement query(replaced, "select RECEIPTS, AMOUNT from SY_RESTORE_POSTED_AFTER(:NBR)", &transaction);
    query.ParamByName("NBR").SetInt64(receiptNumber);
    query.Execute();
    TLeftBehind left{query.Fields(0).AsInteger(), query.Fields(1).AsCurrency()};
    query.Close();
    transaction.Rollback();
    return left;
  } catch (const db::EDatabaseError& error) {
    Log("What was posted after the backup cannot be told: " + FirstLine(error.what()));
    return std::nullopt;
  }
}

// How the numbers of the database a restore replaces reach the restored one:
// its counters read at the last moment, when it told them at the start; as
// the backup's database lists them, when it opens but does not tell them
// (not brought up to date); otherwise the last receipt number the
// administrator gave.
struct TNumbersToCarry {
  bool Told = false;
  bool Readable = false;
  // It does not open: nobody can be in it to shut out.
  bool Unreadable = false;
  // Another engine had it open at the start: read again at the last moment.
  bool Deferred = false;
  // As told at the start.
  std::vector<TCounter> Counters;
  std::optional<int64_t> LastReceipt;
  std::string Kept;
  TLeftBehind LeftBehind;
};

// The numbers of the database at the job's path, before the restore starts:
// told through Replaced (null when it does not open; Unread the reason), or
// asked of the administrator. Lost: the database is gone though an alias
// still names it.
TNumbersToCarry NumbersToCarry(const TQorRestoreJob& job, db::Database* replaced, const std::string& unread,
                               bool lost) {
  TNumbersToCarry numbers;
  std::string reason;
  if (replaced) {
    try {
      numbers.Counters = ReadCounters(*replaced);
      numbers.Told = true;
    } catch (const db::EDatabaseError& error) {
      Log("The database '" + job.AliasName + "' does not list its counters: " + FirstLine(error.what()));
      numbers.Readable = true;
    }
    return numbers;
  }
  if (lost) {
    reason = "it is not at " + ServerDatabaseName(job.ServerName, job.AliasPath) + " any more.";
  } else if (!unread.empty()) {
    numbers.Unreadable = true;
    reason = "it cannot be read (" + FirstLine(unread) + ").";
  } else {
    // Nothing there and nothing named: no database is replaced.
    return numbers;
  }
  const std::string question = "The receipt numbers the database '" + job.AliasName +
                               "' has handed out cannot be carried into the restored database: " + reason +
                               "  Without them the restored database would hand out again the numbers given since "
                               "the backup was made.\n\nType the last receipt number handed out (as printed, for "
                               "example E0001103); the restored receipts go on after it.";
  if (job.AskLastReceiptNumber) numbers.LastReceipt = job.AskLastReceiptNumber(question);
  if (!numbers.LastReceipt)
    throw TQorBackupRestoreException("The receipt numbers the database '" + job.AliasName +
                                         "' has handed out cannot be carried into the restored database, and no "
                                         "last receipt number was given.  Nothing was restored.",
                                     reason);
  return numbers;
}

std::string LeftBehindText(const TLeftBehind& left) {
  return std::to_string(left.Receipts) + (left.Receipts == 1 ? " receipt" : " receipts") + " (" +
         FormatCurrencyText(left.Money, 2) + " of payments)";
}

// Asks whether to restore although what the database replaced posted after
// the backup was made (its receipt series beyond BackupSeries) stays there.
void ConfirmLeftBehind(const TQorRestoreJob& job, TNumbersToCarry& numbers, db::Database& replaced,
                       int64_t backupSeries) {
  const std::optional<TLeftBehind> left = PostedAfter(replaced, backupSeries);
  if (!left || left->Receipts == 0) return;
  numbers.LeftBehind = *left;
  const std::string posted = LeftBehindText(*left) + (left->Receipts == 1 ? " was" : " were") +
                             " posted in the database '" + job.AliasName + "' after the backup was made.";
  if (job.ConfirmLeftBehind &&
      job.ConfirmLeftBehind(posted +
                            "  They will not be in the restored database: the database it replaces is kept as " +
                            numbers.Kept + ", where they can be read.  Restore?"))
    return;
  throw TQorBackupRestoreException(posted + "  They would not be in the restored database.  Nothing was restored.",
                                   "In " + ServerDatabaseName(job.ServerName, job.AliasPath) + ".");
}

// Carries the numbers into the restored database at TrialPath once nobody
// can post in the database replaced any more: its counters as they stand,
// read through Replaced (as told at the start when that is null), asking
// first when it posted after the backup was made; or the last receipt
// number given.
void CarryNumbers(const TQorRestoreJob& job, TNumbersToCarry& numbers, db::Database* replaced,
                  const std::string& trialPath) {
  if (!numbers.Told && !numbers.LastReceipt && !(numbers.Readable && replaced)) return;
  db::Database restored;
  ConnectAsAdministrator(restored, job, trialPath);
  db::Transaction transaction(restored);
  transaction.Start();
  std::vector<TCounter> counters = numbers.Counters;
  if (numbers.Told && replaced) {
    try {
      counters = ReadCounters(*replaced);
    } catch (const db::EDatabaseError& error) {
      throw TQorBackupRestoreException(RestoreFailedMessage,
                                       "The counters of the database replaced could not be "
                                       "read again: " +
                                           std::string(error.what()));
    }
  } else if (!numbers.Told) {
    // The backup's database lists what it counts.
    try {
      counters = ReadCounters(restored);
    } catch (const db::EDatabaseError& error) {
      Log("The restored database lists no counters to carry: " + FirstLine(error.what()));
      return;
    }
    if (numbers.LastReceipt) {
      std::erase_if(counters, [](const TCounter& counter) { return !counter.Receipts; });
      for (TCounter& counter : counters) counter.Value = *numbers.LastReceipt;
    } else {
      db::Transaction reading(*replaced);
      reading.SetParams({"read_committed", "rec_version", "nowait"});
      reading.Start();
      std::erase_if(counters, [&](TCounter& counter) {
        const std::optional<int64_t> value = CounterValue(*replaced, reading, counter);
        if (value) counter.Value = *value;
        return !value;
      });
      reading.Rollback();
    }
  }
  std::vector<std::optional<int64_t>> values;
  for (const TCounter& counter : counters) values.push_back(CounterValue(restored, transaction, counter));
  if (numbers.Told && replaced) {
    // The backup's receipt series tells what it holds.
    for (size_t i = 0; i < counters.size(); ++i)
      if (counters[i].Receipts && values[i]) {
        ConfirmLeftBehind(job, numbers, *replaced, *values[i]);
        break;
      }
  }
  try {
    for (size_t i = 0; i < counters.size(); ++i)
      if (values[i]) RaiseCounter(restored, transaction, counters[i], *values[i], counters[i].Value);
    transaction.Commit();
  } catch (const db::EDatabaseError& error) {
    throw TQorBackupRestoreException(RestoreFailedMessage,
                                     "The numbers handed out could not be carried into the "
                                     "restored database: " +
                                         std::string(error.what()));
  }
  restored.Disconnect();
}

void Step(const TQorRestoreJob& job, const char* step) {
  if (job.AtStep) job.AtStep(step);
}

// The numbers of a database without the gate, read through a connection of
// the run's own.
TNumbersToCarry NumbersOfUngated(const TQorRestoreJob& job, const std::string& path, bool there, bool named,
                                 bool mayDefer = true) {
  if (!there) return NumbersToCarry(job, nullptr, {}, named);
  db::Database database;
  database.SetRestoreGateChecked(false);
  try {
    ConnectAsAdministrator(database, job, path);
  } catch (const db::EDatabaseError& error) {
    // Held by a program that does not answer: readable once it goes on.
    if (error.IsOpenHeld()) throw;
    // Open in a program of another engine, which this one cannot join: the
    // database is not unreadable for that, only not now.
    if (std::string(error.what()).find("is open in another program") != std::string::npos) {
      if (!mayDefer) throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
      TNumbersToCarry numbers;
      numbers.Deferred = true;
      return numbers;
    }
    // Left shut down by a killed run: on line again, as the run would
    // bring it before shutting it down itself.
    try {
      if (std::string(error.what()).find("shutdown") == std::string::npos) throw;
      AdministratorServices(job).BringOnline(ServerDatabaseName(job.ServerName, path));
      ConnectAsAdministrator(database, job, path);
    } catch (const db::EDatabaseError& again) {
      if (again.IsOpenHeld()) throw;
      return NumbersToCarry(job, nullptr, again.what(), named);
    } catch (const std::exception& again) {
      return NumbersToCarry(job, nullptr, again.what(), named);
    }
  } catch (const std::exception& error) {
    return NumbersToCarry(job, nullptr, error.what(), named);
  }
  return NumbersToCarry(job, &database, {}, named);
}

// Carries the counters of a database without the gate, read again now
// unless it is shut down (ShutDown), when those told at the start stand:
// nobody could post since.
void CarryNumbersOfUngated(const TQorRestoreJob& job, TNumbersToCarry& numbers, const std::string& path,
                           const std::string& trialPath, bool shutDown) {
  if (numbers.Deferred && !shutDown) {
    const std::string kept = numbers.Kept;
    numbers = NumbersOfUngated(job, path, true, false, false);
    numbers.Kept = kept;
  }
  if ((!numbers.Told && !numbers.Readable) || shutDown) return CarryNumbers(job, numbers, nullptr, trialPath);
  db::Database database;
  database.SetRestoreGateChecked(false);
  ConnectAsAdministrator(database, job, path);
  CarryNumbers(job, numbers, &database, trialPath);
}

// Gives the database at LivePath the name Kept too, so that it stays once
// the restored database takes LivePath: a second name of the same file, or
// a copy where the file system has none (nobody writes it meanwhile).
void KeepUnder(const std::string& livePath, const std::string& kept) {
  if (link(livePath.c_str(), kept.c_str()) == 0) return;
  std::filesystem::copy_file(livePath, kept);
}

// Gives the database replaced, under Keeping since the swap, its kept name;
// should that fail, the next open or run gives it.
void PutKeptInPlace(const std::string& keeping, const std::string& kept) {
  std::error_code error;
  std::filesystem::rename(keeping, kept, error);
  if (error) Log("The database replaced stays as " + keeping + " until the next open: " + error.message());
}

// The restore of the local server: the trial staged beside the alias's
// database takes its place in one rename, the database replaced keeping a
// name of its own beside it. Alias: the alias that names the database,
// empty when none does.
void RestoreOnThisComputer(const TQorRestoreJob& job, const std::string& alias, TRestoreOutcome& outcome) {
  namespace fs = std::filesystem;
  const std::string folder = fs::path(job.AliasPath).parent_path().string();
  const bool there = fs::exists(job.AliasPath);
  const std::string kept = KeptDatabasePath(job.AliasPath);
  std::optional<TRestoreGate> gate;
  if (there) gate.emplace(job, job.AliasPath);
  if (gate && gate->Held()) {
    TNumbersToCarry numbers = NumbersToCarry(job, &gate->Database(), {}, false);
    numbers.Kept = kept;
    HoldAgainstOthers(job, *gate);
    Step(job, "held");
    TTrialDatabase trial(job, {folder});
    trial.RestoreFrom(job.BackupFile, RestoreFailedMessage, RestoreNoRoomMessage, job.BackupOnThisComputer);
    CheckSameKind(job, trial.Kind(), ReadHeldKind(*gate));
    Step(job, "restored");
    CarryNumbers(job, numbers, &gate->Database(), trial.Path());
    Step(job, "carried");
    if (job.BeforeReplace) job.BeforeReplace(gate->Database());
    RemoveStrayKeptNames(job.AliasPath);
    // Refusing every open but one through this path before anything moves;
    // renamed while the gate holds the old file: an open that comes after
    // finds the restored database.
    const std::string live = db::CanonicalDatabasePath(job.AliasPath);
    gate->MarkPending(live, db::DatabaseFileIdentity(live), alias);
    Step(job, "marked");
    // A second name that no kept database has until the swap is done: a
    // run killed in between leaves no second name of the live database
    // that looks kept (the next open or run removes it).
    const std::string keeping = KeepingDatabasePath(kept);
    try {
      KeepUnder(job.AliasPath, keeping);
      Step(job, "kept");
      SwapTrialIntoPlace(job, trial.Path());
    } catch (const std::exception& error) {
      RemoveStrayKeptNames(job.AliasPath);
      gate->ClearPending();
      throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
    }
    trial.Release();
    PutKeptInPlace(keeping, kept);
    Step(job, "moved");
    try {
      gate->MarkReplaced(alias);
    } catch (const std::exception& error) {
      Log("The database " + job.AliasPath + " was replaced, but its old file could not be marked so: " + error.what());
    }
    Step(job, "replaced");
    outcome.KeptDatabase = kept;
    outcome.ReceiptsLeftBehind = numbers.LeftBehind.Receipts;
    outcome.MoneyLeftBehind = numbers.LeftBehind.Money;
    return;
  }
  gate.reset();
  // A database without the gate is held by shutting it down: those in it
  // when the run starts are shut out, once agreed, until the restored
  // database stands in its place, so that nobody works on in the old one;
  // otherwise only for the swap.
  TNumbersToCarry numbers = NumbersOfUngated(job, job.AliasPath, there, !alias.empty());
  numbers.Kept = kept;
  std::optional<TDatabaseKind> aliasKind;
  std::optional<TAliasShutdown> shutdown;
  if (there) {
    const std::vector<db::AttachmentInfo> others = OthersIn(job, job.AliasPath);
    if (!others.empty()) {
      aliasKind = ReadAliasKind(job);
      shutdown.emplace(job, job.AliasPath, db::ShutdownState::Full, AgreeToShutOut(job, others));
    }
  }
  TTrialDatabase trial(job, {folder});
  trial.RestoreFrom(job.BackupFile, RestoreFailedMessage, RestoreNoRoomMessage, job.BackupOnThisComputer);
  CheckSameKind(job, trial.Kind(), shutdown ? aliasKind : ReadAliasKind(job));
  CarryNumbersOfUngated(job, numbers, job.AliasPath, trial.Path(), shutdown.has_value());
  if (!shutdown && !numbers.Unreadable) shutdown.emplace(job, job.AliasPath, db::ShutdownState::Full, false);
  const std::string keeping = KeepingDatabasePath(kept);
  try {
    if (there) KeepUnder(job.AliasPath, keeping);
    SwapTrialIntoPlace(job, trial.Path());
  } catch (const std::exception& error) {
    RemoveStrayKeptNames(job.AliasPath);
    throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
  }
  trial.Release();
  if (there) PutKeptInPlace(keeping, kept);
  if (there) outcome.KeptDatabase = kept;
}

// The receipts the kept database at KeptPath holds that the database at
// LivePath does not: those posted there after the backup an earlier restore
// put in its place was made (its series beyond the highest number both
// share). nullopt when that cannot be told.
std::optional<TLeftBehind> HeldOnlyByKept(const TQorRestoreJob& job, const std::string& keptPath,
                                          const std::string& livePath) {
  const auto highest = [&job](const std::string& path, std::optional<int64_t> below) -> std::optional<int64_t> {
    try {
      db::Database database;
      database.SetRestoreGateChecked(false);
      ConnectAsAdministrator(database, job, path);
      db::Transaction transaction(database);
      transaction.SetParams({"read_committed", "rec_version", "read"});
      transaction.Start();
      db::Statement query(database,
                          "select coalesce(max(RECEIPTSEQUENCENBR), 0) from TAXRECEIPTINFO where "
                          "RECEIPTSEQUENCENBR <= cast(:BELOW as bigint)",
                          &transaction);
      query.ParamByName("BELOW").SetInt64(below.value_or(std::numeric_limits<int64_t>::max()));
      query.Execute();
      const int64_t found = query.Fields(0).AsInt64();
      query.Close();
      transaction.Commit();
      return found;
    } catch (const std::exception& error) {
      Log("The receipts of " + ServerDatabaseName(job.ServerName, path) +
          " cannot be read: " + FirstLine(error.what()));
      return std::nullopt;
    }
  };
  const std::optional<int64_t> kept = highest(keptPath, std::nullopt);
  const std::optional<int64_t> shared = kept ? highest(livePath, kept) : std::nullopt;
  if (!shared) return std::nullopt;
  try {
    db::Database database;
    database.SetRestoreGateChecked(false);
    ConnectAsAdministrator(database, job, keptPath);
    return PostedAfter(database, *shared);
  } catch (const std::exception& error) {
    Log("The kept database " + ServerDatabaseName(job.ServerName, keptPath) +
        " cannot be read: " + FirstLine(error.what()));
    return std::nullopt;
  }
}

// Asks whether the database at Path on the server, which an earlier restore
// replaced and kept there, may go once this restore has put the restored
// database in place; the question names what it holds that the database
// in use does not. Refused: nothing is restored.
void AgreeToRemoveKept(const TQorRestoreJob& job, const std::string& path, const std::string& livePath) {
  const std::string shown = ServerDatabaseName(job.ServerName, path);
  const std::optional<TLeftBehind> held = HeldOnlyByKept(job, path, livePath);
  const std::string holds =
      !held ? std::string(", with whatever was posted in it after its backup was made")
      : held->Receipts == 0
          ? std::string(", which holds no receipt that the database in use does not")
          : ", which holds " + LeftBehindText(*held) + " posted after its backup was made, not in the database in use";
  const std::string question = "The database that an earlier restore of '" + job.AliasName + "' replaced is kept as " +
                               shown + holds +
                               ".  This restore removes it once the restored database is in place (until then it "
                               "stays as it is): remove the kept database and restore?";
  if (!job.ConfirmDropKept || !job.ConfirmDropKept(question))
    throw TQorBackupRestoreException("The database that an earlier restore of '" + job.AliasName +
                                         "' replaced is kept as " + shown +
                                         ".  Read what you need from it and remove it, or agree to its removal, "
                                         "then restore again.  Nothing was restored.",
                                     shown);
}

// Drops the kept database at Path that the administrator agreed to remove,
// once the restored database is in place; false when it could not be.
bool RemoveAgreedKept(const TQorRestoreJob& job, const std::string& path) {
  const std::string shown = ServerDatabaseName(job.ServerName, path);
  try {
    db::Database kept;
    kept.SetRestoreGateChecked(false);
    ConnectAsAdministrator(kept, job, path);
    kept.DropDatabase();
    Log("Removed " + shown + ", the database an earlier restore replaced, as the administrator agreed.");
    return true;
  } catch (const std::exception& error) {
    Log("The kept database " + shown + " could not be removed: " + std::string(error.what()));
    return false;
  }
}

// Where the restore of the database at Live goes on the server: a free one
// of its other names. When one of them holds the database an earlier
// restore replaced and keeps, the administrator is asked first whether it
// may go once this restore has succeeded (KeptBefore then names it).
// Raises when no name is free or both hold kept databases.
std::string RestoreDestination(const TQorRestoreJob& job, const std::string& live, std::string& keptBefore) {
  std::vector<std::string> free, kept, busy;
  for (const std::string& name : DatabaseNamesOf(live)) {
    if (name == live) continue;
    if (!ServerDatabaseExists(job, name))
      free.push_back(name);
    else if (KeptOnServer(job, name))
      kept.push_back(name);
    else
      busy.push_back(name);
  }
  if (kept.size() > 1) {
    const std::string names =
        ServerDatabaseName(job.ServerName, kept[0]) + " and " + ServerDatabaseName(job.ServerName, kept[1]);
    throw TQorBackupRestoreException("The databases that earlier restores of '" + job.AliasName +
                                         "' replaced are kept as " + names +
                                         ".  Read what you need from one of them and remove it, then restore "
                                         "again.  Nothing was restored.",
                                     names);
  }
  if (free.empty())
    throw TQorBackupRestoreException(RestoreFailedMessage, "The database " +
                                                               ServerDatabaseName(job.ServerName, busy.front()) +
                                                               ", where the restore would go, is still in use by the "
                                                               "server.  Nothing was restored.");
  if (!kept.empty()) {
    keptBefore = kept.front();
    AgreeToRemoveKept(job, keptBefore, live);
  }
  return free.front();
}

// The restore of another server, whose files cannot be renamed from here:
// the trial is restored under the database's other name, and once it is
// whole every alias of the database moves to it in one transaction of the
// metadata database; the old database is marked before they move and kept
// under its own name. Until the aliases move, the old database is what they
// name, whole and on line, whatever becomes of the run. Alias: the alias
// that names the database.
void RestoreOnServer(const TQorRestoreJob& given, const std::string& alias, TRestoreOutcome& outcome) {
  TQorRestoreJob job = given;
  job.AliasPath = NamedDatabasePath(job, given.AliasPath);
  const std::string live = job.AliasPath;
  const std::string shown = ServerDatabaseName(job.ServerName, live);
  bool there = ServerDatabaseExists(job, live);
  if (there) {
    const std::optional<int> aliases = AliasesNaming(job, live);
    if (!aliases)
      throw TQorBackupRestoreException(RestoreFailedMessage, "The aliases of the server " + job.ServerName +
                                                                 " cannot be read, so the restored database cannot "
                                                                 "take the place of " +
                                                                 shown + ".  Nothing was restored.");
    // No alias names a file that a killed restore left.
    if (*aliases == 0 && DropLeftoverDatabase(job, live)) there = false;
    if (there && *aliases == 0)
      throw TQorBackupRestoreException(
          "The database " + shown +
              " is named by no alias of its server.  A restore on a server puts the restored database in place "
              "through the aliases that name it: give it an alias, or restore the backup under another name.  "
              "Nothing was restored.",
          "DB_ALIASES holds no row whose path is " + live + ".");
  }
  std::optional<TRestoreGate> gate;
  if (there) gate.emplace(job, live);
  std::optional<TDatabaseKind> aliasKind;
  std::optional<TAliasShutdown> shutdown;
  TNumbersToCarry numbers;
  if (gate && gate->Held()) {
    numbers = NumbersToCarry(job, &gate->Database(), {}, false);
    numbers.Kept = shown;
    HoldAgainstOthers(job, *gate);
    Step(job, "held");
  } else {
    // A database without the gate is held by shutting it down: those in it
    // when the run starts are shut out, once agreed, until the aliases name
    // the restored database; otherwise only while the aliases move.
    gate.reset();
    numbers =
        there ? NumbersOfUngated(job, live, true, !alias.empty()) : NumbersToCarry(job, nullptr, {}, !alias.empty());
    if (there) {
      const std::vector<db::AttachmentInfo> others = OthersIn(job, live);
      if (!others.empty()) {
        aliasKind = ReadAliasKind(job);
        shutdown.emplace(job, live, db::ShutdownState::Single, AgreeToShutOut(job, others));
      }
    }
  }
  // Only once the gate is held: the files beside it of a restore that holds
  // it are that restore's.
  DropLeftoversBeside(job, live);
  std::string keptBefore;
  const std::string restored = there ? RestoreDestination(job, live, keptBefore) : live;
  if (!keptBefore.empty()) outcome.EarlierKept = ServerDatabaseName(job.ServerName, keptBefore);
  // The earlier kept database goes only once the restored one stands in
  // its place, named by the aliases.
  const auto removeEarlierKept = [&] {
    if (!keptBefore.empty()) outcome.EarlierKeptRemoved = RemoveAgreedKept(job, keptBefore);
  };
  TTrialDatabase trial(job, {}, restored);
  trial.RestoreFrom(job.BackupFile, RestoreFailedMessage, RestoreNoRoomMessage, job.BackupOnThisComputer);
  CheckSameKind(job, trial.Kind(),
                !there     ? std::nullopt
                : gate     ? ReadHeldKind(*gate)
                : shutdown ? aliasKind
                           : ReadAliasKind(job));
  if (gate) Step(job, "restored");
  if (gate)
    CarryNumbers(job, numbers, &gate->Database(), trial.Path());
  else if (there)
    CarryNumbersOfUngated(job, numbers, live, trial.Path(), shutdown.has_value());
  else
    CarryNumbers(job, numbers, nullptr, trial.Path());
  if (!there) {
    trial.BringOnline();
    trial.Release();
    return;
  }
  if (gate) {
    Step(job, "carried");
    if (job.BeforeReplace) job.BeforeReplace(gate->Database());
    // Refusing every open but one through an alias that still names it,
    // before the aliases move.
    gate->MarkPending(live, {}, alias);
    Step(job, "marked");
    try {
      trial.BringOnline();
      // Held until the aliases name it, so that no open takes it for a leftover.
      const THeldAttachment held(job, restored);
      if (MoveAliases(job, live, restored) == 0) throw std::runtime_error("No alias names " + shown + " any more.");
    } catch (const std::exception& error) {
      gate->ClearPending();
      throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
    }
    trial.Release();
    Step(job, "moved");
    // Named by no alias now, and kept: marked so for good.
    try {
      gate->MarkReplaced(alias);
    } catch (const std::exception& error) {
      Log("The database " + shown + " was replaced by " + ServerDatabaseName(job.ServerName, restored) +
          " but could not be marked so: " + error.what());
    }
    Step(job, "replaced");
    gate->Release();
    outcome.RestoredDatabase = ServerDatabaseName(job.ServerName, restored);
    removeEarlierKept();
    outcome.KeptDatabase = shown;
    outcome.ReceiptsLeftBehind = numbers.LeftBehind.Receipts;
    outcome.MoneyLeftBehind = numbers.LeftBehind.Money;
    return;
  }
  if (!shutdown && !numbers.Unreadable) shutdown.emplace(job, live, db::ShutdownState::Single, false);
  try {
    trial.BringOnline();
    // Held until the aliases name it, so that no open takes it for a leftover.
    const THeldAttachment held(job, restored);
    if (MoveAliases(job, live, restored) == 0) throw std::runtime_error("No alias names " + shown + " any more.");
  } catch (const std::exception& error) {
    throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
  }
  trial.Release();
  outcome.RestoredDatabase = ServerDatabaseName(job.ServerName, restored);
  if (shutdown) shutdown->GiveUp();
  // Shut down to this run and named by no alias, without a gate to mark it:
  // what the drop leaves, the next open or run drops.
  try {
    db::Database old;
    ConnectAsAdministrator(old, job, live);
    old.DropDatabase();
  } catch (const std::exception& error) {
    Log("The database " + shown + " was replaced by " + ServerDatabaseName(job.ServerName, restored) +
        " but could not be dropped: " + error.what());
  }
  removeEarlierKept();
}

}  // namespace

void WriteDbArchiveRow(const TQorBackupJob& job) {
  // A plain statement: the metadata storage and its row models belong to
  // the main thread.
  db::Database database;
  ConnectServerMetadataWriter(database, job);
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

// Refuses, in the words of the gate, a run on the database at Path while a
// restore of it is under way.
static void RefuseWhileRestoring(const TQorArchiveTarget& target, const std::string& path) {
  db::Database database;
  try {
    ConnectAsAdministrator(database, target, path);
  } catch (const db::EDatabaseError& error) {
    if (error.IsException("E_RESTORE_UNDER_WAY")) throw;
    // Whatever else keeps it from opening, the run itself tells.
    return;
  }
  database.Disconnect();
}

void BackUpUnlessRestoring(const TQorArchiveTarget& target, const std::string& path,
                           const std::function<void()>& backup) {
  RefuseWhileRestoring(target, path);
  try {
    backup();
  } catch (...) {
    RefuseWhileRestoring(target, path);
    throw;
  }
}

void RunBackupJob(const TQorBackupJob& job) {
  namespace fs = std::filesystem;
  // A backup file on another computer is the engine's to write: it gets the
  // engine's mode and no checksum file.
  const auto byTheServer = [&job] {
    BackUpUnlessRestoring(job, job.AliasPath, [&job] { Runner(job, job.AliasPath, job.BackupFile).BackupDB(); });
    CheckBackupByTrialRestore(job, job.BackupFile);
    WriteDbArchiveRow(job);
  };
  const std::optional<std::string> here = ServerFileHere(job.ServerName, job.BackupFile);
  if (!here) return byTheServer();
  // Written and checked in a staging folder beside it: a backup of the same
  // name is replaced only by a whole one that restores.
  const auto failed = [](const std::exception& error) {
    return TQorBackupRestoreException(BackupFailedMessage, error.what());
  };
  std::unique_ptr<TStagingFolder> staging;
  try {
    staging = std::make_unique<TStagingFolder>(fs::path(*here).parent_path().string(), *here);
  } catch (const std::exception& error) {
    if (IsLocal(job)) throw failed(error);
    // A server's folder this user may not write: the server writes there.
    Log("The backup is written by the server: " + std::string(error.what()));
    return byTheServer();
  }
  const std::string staged = staging->File(fs::path(*here).filename().string());
  BackUpUnlessRestoring(job, job.AliasPath, [&] {
    if (IsLocal(job)) return Runner(job, job.AliasPath, staged).BackupDB();
    // Through the service's output, so that the file is this program's to
    // give the database's mode.
    try {
      std::ofstream out(staged, std::ios::binary);
      AdministratorServices(job).Backup(ServerDatabaseName(job.ServerName, job.AliasPath), out);
      out.close();
      if (!out) throw std::runtime_error("Unable to write the backup " + *here + ".");
    } catch (const std::exception& error) {
      throw failed(error);
    }
  });
  if (!fs::is_regular_file(staged))
    throw TQorBackupRestoreException(BackupFailedMessage, "No backup file was written to " + job.BackupFile + ".");
  unsigned mode = 0600;
  std::string digest;
  try {
    // The backup holds everything the database does: no one else may read it.
    mode = DatabaseMode(job, job.AliasPath).value_or(0600);
    fs::permissions(staged, static_cast<fs::perms>(mode));
    digest = FileSha256(staged);
  } catch (const std::exception& error) {
    throw failed(error);
  }
  CheckBackupByTrialRestore(job, staged, !IsLocal(job), {fs::path(*here).parent_path().string()});
  try {
    // An old checksum must not stand beside the new backup.
    fs::remove(ChecksumFileName(*here));
    fs::rename(staged, *here);
    WriteChecksumFile(*here, digest, mode);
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
  TTrialDatabase trial(target, places, CheckDatabasePath(target.AliasPath));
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
    throw TQorBackupRestoreException("The backup file is damaged: it changed after it was made. Nothing was restored.",
                                     "The SHA-256 of " + job.BackupFile + " is " + actual + "; " +
                                         ChecksumFileName(job.BackupFile) + " recorded " + job.ExpectedSha256 + ".");
}

// Whether an error tells that the server can no longer be reached.
static bool TellsServerLost(const std::string& text) {
  for (const char* words : {"Error reading data from the connection", "Error writing data to the connection",
                            "Unable to complete network request", "connection lost", "Connection lost"})
    if (text.find(words) != std::string::npos) return true;
  return false;
}

static TQorBackupRestoreException ServerLost(const TQorRestoreJob& job, const std::string& detail) {
  return TQorBackupRestoreException("The connection to the database server " + job.ServerName +
                                        " was lost during the restore of '" + job.AliasName +
                                        "'.  Once the server can be reached, the alias names the database whole: "
                                        "as it was, or restored if the restore had put it in place.",
                                    detail);
}

std::optional<int64_t> ParseReceiptNumber(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  const size_t end = text.find_last_not_of(" \t") + 1;
  if (std::isalpha(static_cast<unsigned char>(text[begin]))) ++begin;
  const std::string digits = text.substr(begin, end > begin ? end - begin : 0);
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::stoll(digits);
}

std::string RestoreClosingWords(const TRestoreOutcome& outcome, const std::string& doneSentence) {
  std::string words;
  if (outcome.AliasName.empty())
    words = "The backup was restored into the database " + outcome.RestoredDatabase +
            ", which no database alias names: the program does not open it until an alias names it (File > Open "
            "lists the aliases).";
  else
    words =
        doneSentence + "  The database '" + outcome.AliasName + "' is the restored " + outcome.RestoredDatabase + ".";
  if (!outcome.KeptDatabase.empty()) {
    words += "  The database it replaced is kept as " + outcome.KeptDatabase;
    if (outcome.ReceiptsLeftBehind > 0)
      words += ", with the " + std::to_string(outcome.ReceiptsLeftBehind) +
               (outcome.ReceiptsLeftBehind == 1 ? " receipt (" : " receipts (") +
               FormatCurrencyText(outcome.MoneyLeftBehind, 2) + " of payments) posted there after the backup was made";
    words += ".";
  }
  if (!outcome.EarlierKept.empty())
    words += outcome.EarlierKeptRemoved
                 ? "  The database an earlier restore kept as " + outcome.EarlierKept + " was removed, as agreed."
                 : "  The database an earlier restore kept as " + outcome.EarlierKept +
                       " could not be removed and is still there: remove it once read.";
  return words;
}

TRestoreOutcome RunRestoreJob(const TQorRestoreJob& given) {
  CheckBackupChecksum(given);
  TQorRestoreJob job = given;
  // The database is told by the alias its clerks log in with.
  const std::vector<std::string> aliases =
      AliasNamesOf(job, IsLocal(job) ? job.AliasPath : NamedDatabasePath(job, job.AliasPath));
  if (!aliases.empty() && std::find(aliases.begin(), aliases.end(), job.AliasName) == aliases.end())
    job.AliasName = aliases.front();
  const std::string alias = aliases.empty() ? std::string() : job.AliasName;
  TRestoreOutcome outcome;
  try {
    try {
      if (IsLocal(job))
        RestoreOnThisComputer(job, alias, outcome);
      else
        RestoreOnServer(job, alias, outcome);
    } catch (const TQorBackupRestoreException& error) {
      if (!IsLocal(job) && TellsServerLost(error.DetailText())) throw ServerLost(job, error.DetailText());
      throw;
    } catch (const db::EDatabaseError& error) {
      if (!IsLocal(job) && error.IsConnectionLost()) throw ServerLost(job, error.what());
      // An open given up behind a program that holds the database: whatever
      // the run had read, it goes no further, and asks nothing.
      if (error.IsOpenHeld())
        throw TQorBackupRestoreException("The database '" + job.AliasName + "' did not open for the restore: " +
                                             error.HeldBy() + "  Then restore again.  Nothing was restored.",
                                         error.what());
      if (!outcome.EarlierKept.empty()) throw TQorBackupRestoreException(RestoreFailedMessage, error.what());
      throw;
    }
  } catch (const TQorBackupRestoreException& error) {
    // The kept database the administrator agreed to remove stays: the
    // restore did not succeed.
    if (outcome.EarlierKept.empty()) throw;
    throw TQorBackupRestoreException(
        error.ShortMessage() + "  The kept database " + outcome.EarlierKept + " was not removed; it is as it was.",
        error.DetailText());
  }
  if (outcome.RestoredDatabase.empty()) outcome.RestoredDatabase = ServerDatabaseName(job.ServerName, job.AliasPath);
  outcome.AliasName = alias;
  if (!outcome.KeptDatabase.empty())
    Log("The restore of '" + job.AliasName + "' keeps the database it replaced as " + outcome.KeptDatabase + ".");
  return outcome;
}
