// Backup/Restore Data over a tax database of 20,000 bills (or the count
// given): the container's backup (the engine's backup, its trial restore
// and the compressed container) and its restore (the container read, the
// trial restore checked and put in place), each against the engine's own
// backup and restore of the same database. A backup is checked by a trial
// restore, so it is timed against the engine's backup and restore together
// (the plain backup's ratio printed for scale). Prints the times, the time
// of each step Backup Data tells the clerk, the trial restore and the
// container written alone, and the two ratios (target at most 1.5 each),
// each side's best of three.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "admin/rules/backup_data.h"
#include "bench_support.h"
#include "bench_verdict.h"
#include "foundation/services/metadata/archive_jobs.h"
#include "ground/db/database.h"
#include "ground/db/database_services.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {

namespace fs = std::filesystem;

struct TNoDisks : TBackupPrompts {
  bool InsertAnotherDisk() override { return false; }
  bool InsertNextDisk(int) override { return false; }
};

// When each step the clerk sees began, for the time each took.
struct TStepClock {
  std::vector<std::pair<std::string, bench::Clock::time_point>> Steps;
  TBackupProgress Progress() {
    return [this](const std::string& step, int) {
      if (Steps.empty() || Steps.back().first != step) Steps.emplace_back(step, bench::Clock::now());
    };
  }
  bench::Clock::time_point End;
  void Print() const {
    for (size_t i = 0; i < Steps.size(); ++i) {
      const auto next = i + 1 < Steps.size() ? Steps[i + 1].second : End;
      std::printf("  %-50s %.2f s\n", Steps[i].first.c_str(),
                  std::chrono::duration<double>(next - Steps[i].second).count());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const int bills = argc > 1 ? std::stoi(argv[1]) : 20000;
  bench::Verdict verdict("backup_restore_benchmark");
  db::testing::TempFolder folder;
  const std::string live = folder.File("county.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, live);
    RunTaxSchemaScripts(database);
    BuildTaxBills(database, bills);
    // The revisions the program records on opening: a restore takes only a
    // database of this application.
    bench::RunSql(database,
                  "create table SY_SCH_REVISIONS (REVISION_NAME varchar(50) not null primary key, "
                  "REVISION_VALUE integer)");
    bench::RunSql(database, "insert into SY_SCH_REVISIONS values ('TAX', 1)");
    database.Disconnect();
  }
  std::printf("database: %d bills, %.1f MB\n", bills, fs::file_size(live) / 1e6);
  const db::ServiceLogin login;
  const std::string engineBackup = folder.File("engine.fbk");
  const double engineBackupTime = bench::BestOfThree([&] {
    fs::remove(engineBackup);
    const auto started = bench::Clock::now();
    db::DatabaseServices(login).Backup(live, engineBackup);
    return bench::Seconds(started);
  });
  const std::string engineRestored = folder.File("engine-restored.fdb");
  const double engineRestoreTime = bench::BestOfThree([&] {
    fs::remove(engineRestored);
    const auto started = bench::Clock::now();
    db::DatabaseServices(login).Restore(engineBackup, engineRestored, false);
    return bench::Seconds(started);
  });

  TNoDisks noDisks;
  TBackupMedium medium;
  // Backup Data's parts alone, for where its time goes: the trial restore
  // that checks the backup, and the container written from it.
  const double trialTime = bench::BestOfThree([&] {
    TQorArchiveTarget target;
    target.AliasPath = live;
    target.TrialPath = folder.File("trial.fdb");
    const auto started = bench::Clock::now();
    CheckBackupByTrialRestore(target, engineBackup, true);
    return bench::Seconds(started);
  });
  const std::string packed = folder.File("engine.bck");
  const double packTime = bench::BestOfThree([&] {
    const auto started = bench::Clock::now();
    CompressFile(engineBackup, packed, medium, noDisks);
    return bench::Seconds(started);
  });
  std::printf("trial restore alone %.2f s, container written alone %.2f s\n", trialTime, packTime);
  const std::string container = folder.File("county.bck");
  TStepClock backupSteps;
  double bestBackup = 1e9;
  const double backupTime = bench::BestOfThree([&] {
    TStepClock steps;
    const auto started = bench::Clock::now();
    BackupData(live, container, login, medium, noDisks, steps.Progress());
    steps.End = bench::Clock::now();
    const double seconds = bench::Seconds(started);
    if (seconds < bestBackup) {
      bestBackup = seconds;
      backupSteps = steps;
    }
    return seconds;
  });
  const std::string data = folder.File("restored");
  fs::create_directories(data);
  const double restoreTime = bench::BestOfThree([&] {
    fs::remove(fs::path(data) / "county.fdb");
    const auto started = bench::Clock::now();
    RestoreData(container, data, false, login, medium, noDisks);
    return bench::Seconds(started);
  });
  std::printf("engine backup %.2f s, Backup Data %.2f s; engine restore %.2f s, Restore Data %.2f s\n",
              engineBackupTime, backupTime, engineRestoreTime, restoreTime);
  std::printf("Backup Data's steps in its best run:\n");
  backupSteps.Print();
  std::printf("Backup Data / engine backup alone: %.2f\n", backupTime / engineBackupTime);
  verdict.AtMost("Backup Data / engine backup and restore", backupTime / (engineBackupTime + engineRestoreTime), 1.5);
  verdict.AtMost("Restore Data / engine restore", restoreTime / engineRestoreTime, 1.5);
  return verdict.ExitCode();
}
