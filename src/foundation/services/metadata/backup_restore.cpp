/*
 * Runs a backup, restore or replacement through the server's services and turns each way it can
 * fail into one exception type. The three public methods differ only in the service call, the
 * messages and the file they name as written; Run does the rest. It collects the output, watches
 * for the line that marks a complete run, and throws when the engine raises an error or that line
 * never came. ErrorLines is shared state that each run clears first, so it describes the latest
 * run only.
 */
#include "foundation/services/metadata/backup_restore.h"

#include <algorithm>
#include <optional>

#include "foundation/services/files/disk_room.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/server_database_files.h"
#include "ground/db/database_error.h"
#include "ground/db/database_services.h"

namespace {

// The last lines of a complete run. A run cut short (a truncated backup
// file, for one) may end without an error from the service, but never
// with these.
constexpr const char* BackupFinishedLine = "closing file, committing, and finishing";
constexpr const char* RestoreFinishedLine = "finishing, closing, and going home";

// How many of the last output lines an incomplete run reports.
constexpr int ReportedLines = 5;

}  // namespace

bool IsOutOfRoomText(const std::string& text) {
  for (const char* words : {"No space left on device", "free disk space exhausted", "Disk full", "disk full"})
    if (text.find(words) != std::string::npos) return true;
  return false;
}

TQorBackupRestore::TQorBackupRestore() {
  ErrorLines.SetDuplicates(dupIgnore);
}

std::string TQorBackupRestore::DatabaseName() const {
  return ServerDatabaseName(ServerName, DatabasePath);
}

template <class Call>
void TQorBackupRestore::Run(const std::string& shortMessage, const std::string& finishedLine,
                            const std::string& written, Call call) {
  ErrorLines.Clear();
  db::DatabaseServices services(db::ServiceLogin{UserName, Password, {}, Role});
  TStringList output;
  bool finished = false;
  const db::ServiceOutput collect = [&](const std::string& line) {
    output.Add(line);
    if (Verbose) Verbose(line);
    // Once seen, the mark stays set whatever lines follow. The search is for a substring, so the
    // engine may put other text around the words.
    finished = finished || line.find(finishedLine) != std::string::npos;
  };
  try {
    call(services, collect);
  } catch (const db::EDatabaseError& error) {
    ErrorLines.SetText(error.what());
    if (IsOutOfRoomText(error.what())) {
      // The short message is what tells a backup from a restore here, so callers must pass
      // BackupFailedMessage itself, unchanged, for a backup.
      const bool backup = shortMessage == BackupFailedMessage;
      // Keeps the last separator: "/data/demo.fdb" gives "/data/". Without a separator, npos + 1
      // wraps to 0 and the folder is empty.
      const std::string folder = written.substr(0, written.find_last_of("/\\") + 1);
      const std::optional<std::string> here = ServerFileHere(ServerName, folder);
      const int64_t size = ServerDatabaseSize(TServerAccess{ServerName, UserName, Password, {}, Role}, DatabasePath);
      // A backup is described with the database's own size, a restore with what
      // RoomForDatabaseCopy makes of it. Free room is passed as -1 when ServerFileHere gives no
      // path to measure.
      throw TQorBackupRestoreException(
          backup ? BackupNoRoomMessage : RestoreNoRoomMessage,
          NoRoomText(ServerDatabaseName(ServerName, folder), backup ? "the backup" : "the restored database",
                     backup ? size : RoomForDatabaseCopy(size), here ? FreeRoom(*here) : -1) +
              "\nThe server said: " + ErrorLines.Text());
    }
    throw TQorBackupRestoreException(shortMessage, ErrorLines.Text());
  }
  if (finished) return;
  ErrorLines.Add("The run ended before it was complete. Its last lines:");
  // With 12 lines of output this copies indexes 7 to 11; with 3 lines the start is held at 0 and
  // all of them are copied.
  for (int i = std::max(0, output.Count() - ReportedLines); i < output.Count(); ++i) ErrorLines.Add(output[i]);
  throw TQorBackupRestoreException(shortMessage, ErrorLines.Text());
}

void TQorBackupRestore::BackupDB() {
  Run(BackupFailedMessage, BackupFinishedLine, BackupFile,
      [this](db::DatabaseServices& services, const db::ServiceOutput& out) {
        services.Backup(DatabaseName(), BackupFile, out);
      });
}

void TQorBackupRestore::RestoreDB() {
  Run(RestoreFailedMessage, RestoreFinishedLine, DatabasePath,
      [this](db::DatabaseServices& services, const db::ServiceOutput& out) {
        services.Restore(BackupFile, DatabaseName(), false, out);
      });
}

void TQorBackupRestore::ReplaceDB() {
  Run(RestoreFailedMessage, RestoreFinishedLine, DatabasePath,
      [this](db::DatabaseServices& services, const db::ServiceOutput& out) {
        // This flag is the only difference from RestoreDB, which passes false so that an existing
        // database is not replaced.
        services.Restore(BackupFile, DatabaseName(), true, out);
      });
}
