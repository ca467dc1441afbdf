// One run of the Backup/Restore Data tool in a process of its own, for tests
// that kill it or hold it to a file-size limit:
//   backup_restore_run backup DATABASE CONTAINER
//   backup_restore_run restore CONTAINER DATAFOLDER
// Every disk asked for is refused. Writes "S", or "E" and the message, to
// standard output; exits 0 or 1.
#include <cstdio>
#include <exception>
#include <string>

#include "admin/rules/backup_data.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string command = argv[1];
  struct : TBackupPrompts {
    bool InsertAnotherDisk() override { return false; }
    bool InsertNextDisk(int) override { return false; }
  } noDisks;
  TBackupMedium medium;
  try {
    if (command == "backup") {
      BackupData(argv[2], argv[3], db::ServiceLogin{}, medium, noDisks);
    } else if (command == "restore") {
      RestoreData(argv[2], argv[3], true, db::ServiceLogin{}, medium, noDisks);
    } else {
      return 2;
    }
  } catch (const std::exception& error) {
    std::printf("E%s", error.what());
    std::fflush(stdout);
    return 1;
  }
  std::printf("S");
  std::fflush(stdout);
  return 0;
}
