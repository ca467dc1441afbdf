#pragma once

#include <functional>
#include <optional>
#include <string>

#include "admin/rules/backup_container.h"
#include "foundation/services/metadata/archive_jobs.h"
#include "ground/db/service_login.h"

// Backing the open database up into a ".bck" container and restoring one,
// through the database server's services. The backup is written into a
// staging folder of the temporary folder, restored on trial while it is
// packed into the container, and deleted; a restore reads the container
// into such a folder and takes the one road of every restore: a trial
// beside the database, checked, then swapped into its place.

// A step of a run as the clerk sees it: what is being done and how far
// (0 to 100; -1 while that cannot be told). Called on the run's thread.
using TBackupProgress = std::function<void(const std::string& step, int percent)>;

// With two or more attachments: "Currently 1 user is still  in the data. ..."
// (the others, who must leave before a backup); none for one.
std::optional<std::string> OtherUsersMessage(int attachments);

// How many attachments other programs hold to the database (a name as for
// db::Database), counted with the backup's log-in, which sees them all.
int OtherProgramsIn(const std::string& databaseName, const db::ServiceLogin& login);

// The container's name with the extension ".bck".
std::string BackupContainerName(const std::string& typed);

// Checks that the container's folder takes writing, backs the database (a
// name as for db::Database) up, checks the backup by restoring it on trial
// (beside the database, else where there is room; dropped again) and
// meanwhile writes it into the container, which records the database's
// size, takes the database's own mode and replaces an earlier one of that
// name only when complete, read back whole and the trial passed. Progress
// is told on the caller's thread only. While a restore of the database is
// under way it is refused in the restore gate's words (BackUpUnlessRestoring).
void BackupData(const std::string& databaseName, const std::string& containerName, const db::ServiceLogin& login,
                TBackupMedium& medium, TBackupPrompts& prompts, const TBackupProgress& progress = {});

// The database a container restores: the data folder (a name as for
// db::Database, "host:" leading for a server) with the name of the database
// it was made from and the extension ".fdb". Raises for a name that is not a container or that
// does not exist, with the clerk's message.
std::string RestoreTarget(const std::string& containerName, const std::string& dataFolder);

// Where Restore Data puts the database a container holds, whatever is open:
// the database that the alias of the container's database name opens (on
// the data folder's server, found in that server's aliases), else the data
// folder with that name (RestoreTarget). Replaces: whether a database is
// there to be replaced (on a server, when an alias names it or one of its
// other names, whatever the alias's name).
struct TRestoreDataPlace {
  std::string Target;  // a name as for db::Database, "host:" leading for a server
  std::string AliasName;
  bool Replaces = false;
};
TRestoreDataPlace RestoreDataPlace(const std::string& containerName, const std::string& dataFolder,
                                   const TServerMetadata& metadata = {});

// The last words of a whole Restore Data: "The restore for the selected data
// is done." only when the restored database stands where the program opens
// it (named by an alias), with where it is, what it replaced and where that
// is kept; otherwise what was restored and where, and what is still to do.
std::string RestoreDataClosingWords(const TRestoreOutcome& outcome);

// How Restore Data meets the users and the server: who answers when other
// users are in the database it replaces (without an answer it refuses), and
// where the server keeps its aliases (empty: the server's own).
struct TRestoreDataSettings {
  TShutOutQuestion ConfirmShutOut;
  TServerMetadata Metadata;
  // As TQorRestoreJob::BeforeReplace.
  std::function<void(db::Database& replaced)> BeforeReplace;
  // As the questions of TQorRestoreJob: what was posted after the backup
  // stays behind, the last receipt number of a database that cannot be
  // read, the kept database where the restore goes on a server.
  TRestoreQuestion ConfirmLeftBehind;
  TLastReceiptQuestion AskLastReceiptNumber;
  TRestoreQuestion ConfirmDropKept;
  // As TQorRestoreJob::AtStep.
  std::function<void(const std::string& step)> AtStep;
};

// Restores the container into RestoreDataPlace as RunRestoreJob restores an
// archive: nothing is restored from a container not read whole, and the
// database there (replaced only with replace) stays as it was until the
// restored copy has been checked and takes its place in one rename. Before
// anything is read, a disk without room for the backup or for the restored
// database (as large as the container records) is refused in words.
TRestoreOutcome RestoreData(const std::string& containerName, const std::string& dataFolder, bool replace,
                            const db::ServiceLogin& login, TBackupMedium& medium, TBackupPrompts& prompts,
                            const TBackupProgress& progress = {}, const TRestoreDataSettings& settings = {});
