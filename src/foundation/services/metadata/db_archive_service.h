#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/services/metadata/archive_jobs.h"
#include "foundation/services/metadata/metadata_service.h"
#include "foundation/services/metadata/os_options_service.h"
#include "ground/values/tdatetime.h"

// One recorded backup of an alias's database.
struct TQorDbArchive {
  std::string Suite;
  std::string AliasName;
  // When the backup began, to the second.
  TDateTime ArchiveStamp = 0;
  // The backup file, as a path on the server.
  std::string ArchivePath;
  std::string Comment;
};

class TQorDbArchives {
 public:
  TQorDbArchive& Add();
  TQorDbArchive& GetItem(int index) const { return *FItems.at(index); }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }
  // The first archive of exactly that alias name and stamp, in any suite;
  // nullptr when none. Stamps compare to the database's precision.
  TQorDbArchive* FindAliasNameArchiveStamp(const std::string& aliasName, TDateTime stamp) const;

 private:
  std::vector<std::unique_ptr<TQorDbArchive>> FItems;
};

// The backups recorded on the server (DB_ARCHIVES), and backing up and
// restoring the databases behind the suite's aliases.
//
// A backup or restore runs in two halves: Prepare... gathers what it needs
// on the calling thread (the main thread: it uses the shared metadata
// connection and may ask for an administrator's log-in); the job it
// answers runs anywhere on connections of its own (archive_jobs.h).
class TQorDbArchiveService : public TQorMetadataService {
 public:
  void ServerNameChanged() override { Refresh(); }

  // Every suite's and alias's archives on the server, newest first.
  const TQorDbArchives& Archives() const { return FArchives; }
  void Refresh();
  // Fills Stamps with the stamps (as date and time texts) of this suite's
  // archives of exactly that alias, newest first; answers 0, the index to select.
  int AssignAliasArchivesNamesTo(const std::string& aliasName, TStringList& stamps) const;
  // FileName when it is not blank; otherwise the suite's archives folder,
  // the alias name, "-yyyymmdd-hhnnss" of now and ".fbk".
  std::string DefaultBackupFile(const std::string& aliasName, const std::string& fileName);

  // Backs the alias up and records the archive, on the calling thread.
  void BackupAlias(const std::string& aliasName, const std::string& comment, const std::string& fileName);
  TQorBackupJob PrepareBackup(const std::string& aliasName, const std::string& comment, const std::string& fileName);
  // Adds a DB_ARCHIVES row and writes it at once.
  void AddDbArchiveEntry(const std::string& aliasName, const std::string& fileName, TDateTime stamp,
                         const std::string& comment);

  bool CanRestoreBackup(const std::string&) const { return true; }
  // Restores the archive (AliasName, Stamp) over the alias's database, on
  // the calling thread.
  void RestoreBackup(const std::string& aliasName, TDateTime stamp);
  TQorRestoreJob PrepareRestore(const std::string& aliasName, TDateTime stamp);

 private:
  // The suite, server, alias, the log-in that runs it (on a server a
  // security administrator's own) and the trial path of a job.
  void PrepareTarget(const std::string& aliasName, TQorArchiveTarget& target, bool forRestore);
  std::string ArchivesFolder();

  TQorDbArchives FArchives;
};

// Now, to the second: an archive stamp reads back equal to its list text.
TDateTime ArchiveStampNow();

// Asks, through the dialog service, for the last receipt number handed out
// (Question says why) until one is typed as a receipt number is printed or
// as its sequence number; none when Cancel is pressed.
std::optional<int64_t> AskLastReceiptNumber(const std::string& question);
