// One run of the Backup/Restore Data tool in a process of its own, for tests
// that kill it or hold it to a file-size limit:
//   backup_restore_run backup DATABASE CONTAINER
//   backup_restore_run restore CONTAINER DATAFOLDER
//   backup_restore_run standing DATABASE USER (the user's administrator
//   standing there, written after "S")
// Every disk asked for is refused. On a server the run logs in as
// RUN_USER with RUN_PASSWORD and finds the server's aliases in the database
// RUN_METADATA (as that user), when those are set. With RUN_HOLD_MARK set,
// a restore holding the database it replaces, just before the restored one
// takes its place (or, with RUN_HOLD_AT, at that step of the run), writes
// that file and waits there to be killed, or, with RUN_GO_ON set, until the
// file RUN_GO_ON names exists, and then goes on, to be held again to be
// killed at the step RUN_HOLD_AGAIN_AT, writing RUN_HOLD_MARK ".again". With
// RUN_AGREE set, every
// question of a restore is answered yes; with RUN_LAST_RECEIPT set, the
// question for the last receipt number is answered with it. RUN_OPEN_WAIT
// is how long an open may wait, in seconds. Writes "S", or "E" and the
// message, to standard output; exits 0 or 1.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "admin/rules/backup_data.h"
#include "foundation/services/metadata/archive_jobs.h"
#include "foundation/services/security/administrator_log_in.h"
#include "ground/db/database.h"

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const std::string command = argv[1];
  struct : TBackupPrompts {
    bool InsertAnotherDisk() override { return false; }
    bool InsertNextDisk(int) override { return false; }
  } noDisks;
  TBackupMedium medium;
  db::ServiceLogin login;
  if (!Environment("RUN_USER").empty()) login = {Environment("RUN_USER"), Environment("RUN_PASSWORD"), {}};
  TRestoreDataSettings settings;
  if (!Environment("RUN_METADATA").empty())
    settings.Metadata = {Environment("RUN_METADATA"), login.user, login.password};
  if (!Environment("RUN_AGREE").empty()) {
    settings.ConfirmShutOut = [](const std::string&) { return true; };
    settings.ConfirmLeftBehind = settings.ConfirmShutOut;
    settings.ConfirmDropKept = settings.ConfirmShutOut;
  }
  if (const std::string typed = Environment("RUN_LAST_RECEIPT"); !typed.empty())
    settings.AskLastReceiptNumber = [typed](const std::string&) { return ParseReceiptNumber(typed); };
  if (const std::string wait = Environment("RUN_OPEN_WAIT"); !wait.empty()) db::SetOpenWaitSeconds(std::stoi(wait));
  if (const std::string mark = Environment("RUN_HOLD_MARK"); !mark.empty()) {
    const auto hold = [](const std::string& mark, const std::string& goOn) {
      std::ofstream{mark} << "held\n";
      while (goOn.empty() || !std::filesystem::exists(goOn)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    if (const std::string step = Environment("RUN_HOLD_AT"); !step.empty())
      settings.AtStep = [hold, mark, step, goOn = Environment("RUN_GO_ON"),
                         again = Environment("RUN_HOLD_AGAIN_AT")](const std::string& at) {
        if (at == step) hold(mark, goOn);
        if (at == again) hold(mark + ".again", {});
      };
    else
      settings.BeforeReplace = [hold, mark](db::Database&) { hold(mark, {}); };
  }
  std::string said = "S";
  try {
    if (command == "standing") {
      said += std::to_string(static_cast<int>(AdministratorStanding(argv[2], argv[3], "")));
    } else if (command == "backup") {
      BackupData(argv[2], argv[3], login, medium, noDisks);
    } else if (command == "restore") {
      RestoreData(argv[2], argv[3], true, login, medium, noDisks, {}, settings);
    } else {
      return 2;
    }
  } catch (const std::exception& error) {
    std::printf("E%s", error.what());
    std::fflush(stdout);
    // An open given up may hold the engine: end without waiting on it.
    db::EndProcessIfOpenAbandoned(1);
    return 1;
  }
  std::printf("%s", said.c_str());
  std::fflush(stdout);
  db::EndProcessIfOpenAbandoned(0);
  return 0;
}
