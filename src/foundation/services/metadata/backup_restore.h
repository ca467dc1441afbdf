#pragma once

#include <functional>
#include <string>

#include "ground/values/qor_exceptions.h"
#include "ground/values/string_list.h"

// Every failure of a backup or restore run: the short text for the user and
// the engine's error lines as the detail.
class TQorBackupRestoreException : public EQorDetailedException {
 public:
  using EQorDetailedException::EQorDetailedException;
};

// One backup or restore of a database through the database server's
// services. The administrator's password travels to the engine inside the
// service request, never on a command line.
class TQorBackupRestore {
 public:
  TQorBackupRestore();

  // Writes the database at DatabasePath to BackupFile.
  void BackupDB();
  // Creates a new database at DatabasePath from BackupFile; an existing file
  // there is an error, never overwritten.
  void RestoreDB();
  // Restores BackupFile over the database at DatabasePath, which must be
  // shut down.
  void ReplaceDB();
  bool CanRestoreDB() const { return true; }

  // The engine's error lines of the last run (empty after success).
  TStringList ErrorLines;
  // The raw server name: "localhost" (the embedded engine) or a host.
  std::string ServerName;
  // The database's path on the server.
  std::string DatabasePath;
  std::string UserName;
  std::string Password;
  // The SQL role the run takes in the database (the engine's administrator
  // role for an administrator's own log-in); none when empty.
  std::string Role;
  // The backup file's path on the server.
  std::string BackupFile;
  // Given each line of the engine's output as it comes, when set.
  std::function<void(const std::string& line)> Verbose;

 private:
  std::string DatabaseName() const;
  // Runs one service call with its verbose output. An engine error, or an
  // output without FinishedLine, becomes TQorBackupRestoreException with
  // ShortMessage and the lines that tell why; a full disk, with the words of
  // room for the disk that holds Written (the file the call writes).
  template <class Call>
  void Run(const std::string& shortMessage, const std::string& finishedLine, const std::string& written, Call call);
};

// Whether an engine's or the system's text tells of a full disk ("No space
// left on device", the engine's "free disk space exhausted").
bool IsOutOfRoomText(const std::string& text);

inline constexpr const char* BackupFailedMessage =
    "Unable to backup the database.  Please make sure that you have rights to the backup directory.";
inline constexpr const char* RestoreFailedMessage =
    "Unable to restore the database.  Please make sure that you have rights to the data directory.";
// When the disk has no room for the run.
inline constexpr const char* BackupNoRoomMessage =
    "Unable to backup the database.  There is not enough room on the disk.";
inline constexpr const char* RestoreNoRoomMessage =
    "Unable to restore the database.  There is not enough room on the disk for the restored database.";
