#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/services/metadata/server_database_files.h"
#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// What a backup or a restore of an alias needs, gathered on the main thread
// (where the metadata connection lives and an administrator's log-in may be
// asked for). Running a job uses connections of its own only, so it may
// run on a worker thread. The server's log-in (ServerName "localhost" is
// the embedded engine) is an administrator's own log-in with the engine's
// administrator role of the database (or SYSDBA's).
struct TQorArchiveTarget : TServerAccess {
  std::string Suite;
  std::string AliasName;
  std::string AliasPath;
  // Where a trial restore goes on the local server: beside the alias's
  // database, named after the alias and the time; only its file name
  // counts, for the trial lies in a staging folder there, which the next
  // run removes should this one be killed. On another server a trial is
  // the database's other name (OtherDatabasePath) or its check name.
  std::string TrialPath;
  // The size of the database a backup holds, when known (a container
  // records it): the room a trial restore needs. Unknown, the larger of the
  // backup and the alias's database is taken.
  int64_t DatabaseSize = 0;
  // Told how far a trial restore on the local server has come (0 to 99).
  std::function<void(int percent)> Progress;
};

// The room a restore on a server keeps free on the restored database's disk,
// when that disk can be seen from here: what the engine's cache may still
// write once the restore's input ends.
inline constexpr int64_t RestoreRoomReserve = 32LL * 1024 * 1024;

// The longest backup file name and comment that DB_ARCHIVES holds.
inline constexpr size_t MaxArchiveText = 255;

struct TQorBackupJob : TQorArchiveTarget {
  TDateTime Stamp = 0;
  std::string BackupFile;
  std::string Comment;
};

// Asked when other users are in a database that a restore replaces (the
// question names them): true shuts them out, false refuses the restore.
using TShutOutQuestion = std::function<bool(const std::string& question)>;
// A question of a restore that would leave something behind: true goes on,
// false restores nothing.
using TRestoreQuestion = std::function<bool(const std::string& question)>;
// Asks for the last receipt number handed out (the question says why):
// its sequence number, or none to restore nothing.
using TLastReceiptQuestion = std::function<std::optional<int64_t>(const std::string& question)>;

struct TQorRestoreJob : TQorArchiveTarget {
  std::string BackupFile;
  // Without it a restore over other users is refused in words naming them.
  TShutOutQuestion ConfirmShutOut;
  // The SHA-256 recorded when the backup was made; empty when none was
  // (the user agreed to restore it unchecked) or the file is on another server.
  std::string ExpectedSha256;
  // The backup file is a file of this computer, which reaches another
  // server through the service's input.
  bool BackupOnThisComputer = false;
  // Called with the run's own attachment to the database being replaced,
  // when nobody else is in it or can come in, just before the restored
  // database takes its place.
  std::function<void(db::Database& replaced)> BeforeReplace;
  // Asked once the backup is restored and checked, when receipts were posted
  // in the database it replaces after the backup was made; the question
  // says how many, how much money, and where the replaced database is kept.
  // Without it such a restore is refused in those words.
  TRestoreQuestion ConfirmLeftBehind;
  // Asked before the restore starts when the database it replaces cannot be
  // read (or is gone while an alias still names it), so that its receipt
  // numbers cannot be carried; the restored series goes on after the
  // number answered. Without it, or without an answer, nothing is restored.
  TLastReceiptQuestion AskLastReceiptNumber;
  // Asked on a server when one of the database's other names holds a
  // database an earlier restore replaced and kept (the question says what
  // it holds that the database in use does not): true removes it once the
  // restored database stands in its place, named by the aliases; until then,
  // and on any failure or kill, it stays. Without it, or answered false,
  // nothing is restored.
  TRestoreQuestion ConfirmDropKept;
  // Called as the run passes each of its steps (RestoreSteps), on its thread.
  std::function<void(const std::string& step)> AtStep;
};

// The steps of a restore that holds the database it replaces, in order; on
// a server there is no "kept" step (the old file keeps its name).
//   "held": the others are out, the backup not yet restored;
//   "restored": the backup restored on trial and checked;
//   "carried": the numbers handed out carried into the restored database;
//   "marked": the database replaced marked, pending the move;
//   "kept": (this computer) the database replaced given its kept name;
//   "moved": the restored database named by the path or the aliases;
//   "replaced": the database replaced marked for good.
inline constexpr const char* RestoreSteps[] = {"held", "restored", "carried", "marked", "kept", "moved", "replaced"};

// What a whole restore left: the restored database, the database it
// replaced, kept (a name as for db::Database), and what was posted there
// after the backup was made.
struct TRestoreOutcome {
  // Where the restored database stands (a name as for db::Database), and
  // the alias that names it (empty when none does).
  std::string RestoredDatabase;
  std::string AliasName;
  std::string KeptDatabase;
  // On a server: the database an earlier restore kept, which the
  // administrator agreed to remove once this one succeeded, and whether it
  // was removed then.
  std::string EarlierKept;
  bool EarlierKeptRemoved = false;
  int ReceiptsLeftBehind = 0;
  Currency MoneyLeftBehind;
};

// A receipt number as printed ("E0001103", its prefix a letter) or its
// sequence number alone ("1103"); none for other text.
std::optional<int64_t> ParseReceiptNumber(const std::string& text);

// Backs the alias's database up, checks the backup by restoring it to the
// trial path (dropped again), and only then records it in DB_ARCHIVES. On
// the local server the backup gets the database's own permissions and a
// checksum file beside it. A failure raises TQorBackupRestoreException and
// records nothing. While a restore of the database is under way it is
// refused as BackUpUnlessRestoring refuses it.
void RunBackupJob(const TQorBackupJob& job);

// Runs Backup, a backup of the target's database at Path, unless a restore
// of that database is under way: then, and when Backup failed because one
// began meanwhile (it shut the backup out), the run is refused in the words
// of an open refused then (db::EDatabaseError of the exception
// E_RESTORE_UNDER_WAY, naming the restore's holder), not the engine's.
void BackUpUnlessRestoring(const TQorArchiveTarget& target, const std::string& path,
                           const std::function<void()>& backup);

// Checks a backup by restoring it to the target's trial path, seeing that
// the result opens, and dropping it again. The backup file is a path as the
// target's server sees it, or with fileOfThisComputer a file of this
// computer. On the local server the trial goes beside the database, or,
// where that disk has no room, to the first of otherPlaces and then the
// temporary folder that has. A failure raises TQorBackupRestoreException
// (BackupFailedMessage, or BackupNoRoomMessage naming the room of each
// place when none has enough).
void CheckBackupByTrialRestore(const TQorArchiveTarget& target, const std::string& backupFile,
                               bool fileOfThisComputer = false, const std::vector<std::string>& otherPlaces = {});

// Checks the backup against its recorded checksum, restores it to a trial
// (refused with RestoreNoRoomMessage when the disk has no room for it) and
// checks that the result is a database of the same kind as the alias's (its
// schema revisions present, none newer than the alias's own database, and
// at an equal revision every table of it present). Only then is the alias's
// database shut down and replaced: on the local server by swapping the
// files in one rename, on another server by moving the aliases that name it
// to the trial (its other name) and dropping it. Any failure before the swap
// leaves the alias's database as it was (and on line); the trial database
// never outlives the run unless it took the alias database's place.
//
// Nobody's work is restored over unawares: when other users are in the
// alias's database as the run starts or swaps, they are named in the
// question ConfirmShutOut asks, and shut out (the engine's forced shutdown)
// only when it answers true; otherwise the run raises
// TQorBackupRestoreException naming them and restores nothing.
//
// Nothing handed out is handed out again: the counters of the database it
// replaces (SY_RESTORE_COUNTERS) are carried into the restored one before it
// takes its place, or, when that database cannot be read, the receipt
// series goes on after the number AskLastReceiptNumber answers. What was
// posted there after the backup was made is told (ConfirmLeftBehind) and
// stays in the database replaced, which is kept: marked so that every open
// is refused, pending before the move and for good after it.
TRestoreOutcome RunRestoreJob(const TQorRestoreJob& job);

// The closing words of a restore that succeeded: doneSentence, where the
// restored database stands and the alias that names it (or that none does),
// the database replaced kept under which name with what was posted there
// after the backup, and whether an earlier kept database was removed.
std::string RestoreClosingWords(const TRestoreOutcome& outcome, const std::string& doneSentence);

// Adds the job's DB_ARCHIVES row through a metadata connection of its own.
void WriteDbArchiveRow(const TQorBackupJob& job);
