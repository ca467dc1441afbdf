#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// A trial restore of a backup into a new database file of this computer,
// made by the embedded engine in a process of its own ("qv-trial-restore"
// beside the program): an engine that runs out of room may spin or crash,
// and then only that process goes. The process has an engine lock folder of
// its own (nothing else opens its file while it runs) and ends with the
// process that started it.
struct TTrialRestoreRequest {
  std::string BackupFile;
  // The new database's path; its folder must exist and the file must not.
  std::string TrialPath;
  std::string UserName;
  std::string Password;
  // The size the restored database is expected to reach, for the progress
  // and for the words when the disk fills.
  int64_t ExpectedSize = 0;
  // With the percentage done (0 to 99) as the file grows.
  std::function<void(int percent)> Progress;
};

// The run failed: the engine's error, or the process stopped answering or
// ended unexpectedly. The trial file may be left for the caller to remove.
class ETrialRestoreFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The disk of the trial filled up during the run.
class ETrialRestoreNoRoom : public ETrialRestoreFailed {
 public:
  using ETrialRestoreFailed::ETrialRestoreFailed;
};

// Runs the trial and waits for it, checking its progress; the restored
// database has been opened and its catalogue read when this returns. A run
// that writes nothing and says nothing for StalledSeconds, or that goes on
// while its disk is full, is ended.
void RunTrialRestore(const TTrialRestoreRequest& request);

// How long a run may go without a sign of progress.
void SetTrialRestoreStallLimit(int seconds);

// The program that runs a trial: beside this program, else the one the
// build made.
std::string TrialRestoreProgram();

// The program's own work: `qv-trial-restore BACKUP TRIAL`, the user and
// the password on standard input, one a line. Writes "- " and each line of
// the engine's output, or "! " and each line of the error; exits 0 when the
// restored database opens.
int TrialRestoreMain(int argc, char** argv);
