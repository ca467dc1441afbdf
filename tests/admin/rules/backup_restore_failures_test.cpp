// The Backup/Restore Data tool when things go wrong: a restore or a backup
// killed early, midway or late, on a disk too small, given a damaged
// backup or a full disk. The county's database opens afterwards with every
// bill, as it was or as restored, never in a third state; last week's
// backup and its checksum stay byte for byte unless a whole new one stands;
// nothing crashes; and the next run removes what a killed run left.
// Runs are child processes (backup_restore_run), killed when their files show
// them in the phase a case names; a disk too small is a small memory file
// system of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "admin/rules/backup_data.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/metadata/archive_jobs.h"
#include "foundation/services/metadata/backup_restore.h"
#include "foundation/services/metadata/metadata_schema.h"
#include "foundation/services/metadata/server_database_files.h"
#include "foundation/services/options/ini_file.h"
#include "ground/db/database.h"
#include "ground/db/database_attachments.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/server_users.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/dbtesting/test_server.h"
#include "support/foundation/services/temp_folder.h"
#include "support/process/program_process.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {
namespace backup_restore_failures {

namespace fs = std::filesystem;

constexpr int Bills = 3000;

// The tax database with its bills, built once per test program.
db::testing::DatabaseTemplate& BilledDatabase() {
  static db::testing::DatabaseTemplate billed(
      "billed", db::testing::DatabaseTemplate::FileBuilder([](const std::string& file) {
        TaxSchemaTemplate().CopyTo(file);
        db::Database database;
        db::testing::UseTestDatabase(database, file);
        database.Connect();
        BuildTaxBills(database, Bills);
        // The revisions the program records on opening: a restore takes
        // only a database of this application.
        database.ExecuteImmediate(
            "create table SY_SCH_REVISIONS (REVISION_NAME varchar(50) not null primary key, REVISION_VALUE integer)");
        database.ExecuteImmediate("insert into SY_SCH_REVISIONS values ('TAX', 1)");
        // What a clerk's posting writes with its receipt number.
        database.ExecuteImmediate("create table CLERK_RECEIPTS (TOKEN bigint not null, NBR integer not null)");
        database.Disconnect();
      }));
  return billed;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The size of a file with Extension in a staging folder of Folder, where a
// run writes; none while there is no such file.
std::optional<uintmax_t> StagedFile(const fs::path& folder, const std::string& extension) {
  std::error_code error;
  for (const auto& staging : fs::directory_iterator(folder, error)) {
    if (!staging.path().filename().string().starts_with(".qv-staging-")) continue;
    for (const auto& file : fs::directory_iterator(staging.path(), error)) {
      if (file.path().extension() != extension) continue;
      const uintmax_t size = fs::file_size(file.path(), error);
      if (!error) return size;
    }
  }
  return std::nullopt;
}

struct TNoDisks : TBackupPrompts {
  bool InsertAnotherDisk() override { return false; }
  bool InsertNextDisk(int) override { return false; }
};

// What a run in a child process came to.
struct TChildRun {
  bool Killed = false;
  bool Crashed = false;
  bool Succeeded = false;
  std::string Message;
  double Seconds = 0;
};

// How long a run that is not killed may take to end, in words or whole.
constexpr double RunTimeLimit = 90;

// The moment a run is killed: when this answers true.
using TKillWhen = std::function<bool()>;

// Runs backup_restore_run with Arguments, in a process group of its own, and
// kills the group once KillWhen (when given) answers true. The child's engine
// keeps its lock memory in LockFolder, made for the run and removed once the
// child is reaped: killed inside the engine, the child can leave that memory
// held, and every engine sharing the folder would wait on it for ever. Two
// engines with different lock folders damage a file they both open, so
// nothing else opens the child's files until it is reaped.
TChildRun RunChild(const fs::path& lockFolder, const std::vector<std::string>& arguments,
                   const TKillWhen& killWhen = {}, bool removeLockFolder = true) {
  fs::create_directories(lockFolder);
  TProgramProcess child(BACKUP_RESTORE_RUN, arguments, {{"FIREBIRD_LOCK", lockFolder.string()}}, true);
  child.EndInput();
  TChildRun run;
  const auto started = std::chrono::steady_clock::now();
  if (killWhen) {
    bool ended = false;
    while (!(ended = child.Ended()) && !killWhen()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!ended) run.Killed = kill(-child.Pid(), SIGKILL) == 0;
  }
  const std::string said = child.Rest();
  const int status = child.Wait();
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (removeLockFolder) fs::remove_all(lockFolder);
  run.Killed = run.Killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  run.Crashed = WIFSIGNALED(status) && !run.Killed;
  run.Succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0 && said == "S";
  if (!said.empty() && said[0] == 'E') run.Message = said.substr(1);
  return run;
}

// Runs `sql` on `database` in a transaction of its own.
void RunSql(db::Database& database, const std::string& sql) {
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement statement(database, sql, &transaction);
  statement.Execute();
  statement.Close();
  transaction.Commit();
}

// Writes `copy`, the backup `container` as made before backups recorded their
// database's size; answers the size of the engine's backup file inside.
uintmax_t WriteUnrecordedBackup(const fs::path& container, const fs::path& copy) {
  fs::create_directories(copy.parent_path());
  TNoDisks noDisks;
  TBackupMedium medium;
  const fs::path gdk = UncompressFile(container, copy.parent_path(), medium, noDisks);
  const uintmax_t size = fs::file_size(gdk);
  CompressFile(gdk, copy, medium, noDisks);
  fs::remove(gdk);
  return size;
}

// The test program's temporary folder, before a test names one of its own.
const std::string ProgramTemp = fs::temp_directory_path().string();

// Fills `folder` with the backup files `make` writes there: made by the
// first call of a `kind`, copied by the calls after (a backup of the same
// database is the same backup).
void KeptBackup(const std::string& kind, const fs::path& folder, const std::function<void()>& make) {
  static std::map<std::string, std::unique_ptr<db::testing::TempFolder>> kept;
  std::unique_ptr<db::testing::TempFolder>& copy = kept[kind];
  if (copy) {
    for (const auto& entry : fs::directory_iterator(copy->Path()))
      fs::copy_file(entry.path(), folder / entry.path().filename());
    return;
  }
  make();
  // Outside the temporary folder the test's TMPDIR names, which the test removes.
  ScopedEnvironment outside("TMPDIR", ProgramTemp);
  auto made = std::make_unique<db::testing::TempFolder>();
  for (const auto& entry : fs::directory_iterator(folder))
    fs::copy_file(entry.path(), made->File(entry.path().filename().string()));
  copy = std::move(made);
}

// A county's data folder with its database (the bills of BilledDatabase,
// the first marked OLD) and a backup of that database made before the mark,
// in a temporary folder of its own.
class BackupRestoreFailures : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const fs::path& folder : {Data, Temp, Backups}) fs::create_directories(folder);
    BilledDatabase().CopyTo(Live.string());
    TempDir.emplace("TMPDIR", Temp.string());
    KeptBackup("embedded", Backups, [this] {
      TNoDisks noDisks;
      TBackupMedium medium;
      BackupData(Live.string(), Container.string(), db::ServiceLogin{}, medium, noDisks);
    });
    Execute("update TAXBILLS set OWNERSORTNAME = 'OLD' where TAXBILLID = (select min(TAXBILLID) from TAXBILLS)");
    fs::copy_file(Live, OldCopy);
  }

  void Execute(const std::string& sql) {
    db::Database database;
    db::testing::UseTestDatabase(database, Live.string());
    database.Connect();
    RunSql(database, sql);
    database.Disconnect();
  }

  // "old" or "new" when the database opens with every bill, as it was or
  // as restored; what went wrong otherwise.
  std::string LiveState() { return DatabaseState(Live); }
  static std::string DatabaseState(const fs::path& file) {
    try {
      db::Database database;
      db::testing::UseTestDatabase(database, file.string());
      database.Connect();
      std::string state;
      {
        db::Transaction transaction(database);
        transaction.Start();
        db::Statement query(database,
                            "select count(*), sum(case when OWNERSORTNAME = 'OLD' then 1 else 0 end) from TAXBILLS",
                            &transaction);
        query.Execute();
        const int bills = query.Fields(0).AsInteger();
        const int marked = query.Fields(1).AsInteger();
        state = bills != Bills ? std::to_string(bills) + " bills" : marked == 1 ? "old" : "new";
        query.Close();
        transaction.Commit();
      }
      if (db::InSingleUserShutdown(database)) state = "shut down to one attachment";
      database.Disconnect();
      return state;
    } catch (const std::exception& error) {
      return std::string("does not open: ") + error.what();
    }
  }

  // QV's open of the database, which sweeps what killed runs left.
  void OpenAsTheProgramDoes(const fs::path& database) {
    TIniFile app(fs::path(Root.Path()) / "app.ini");
    TIniFile user(fs::path(Root.Path()) / "user.ini");
    TQorIbxDataModule module(app, user);
    module.SetApplySchemaUpdatesOnOpen(false);
    module.Open(TStringList({"USERNAME=SYSDBA", "DATABASENAME=" + database.string()}));
    module.Close();
  }

  // Everything in the data, temporary and backup folders but the database,
  // the databases restores replaced and keep, the backup and its checksum.
  std::vector<std::string> LeftBehind() const {
    std::vector<std::string> left;
    for (const fs::path& folder : {Data, Temp, Backups})
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != Live && entry.path() != Container && entry.path() != Checksum &&
            !KeptDatabases().count(entry.path()))
          left.push_back(entry.path().string());
    return left;
  }

  // The databases restores replaced and keep beside the database: files of
  // their own, not other names of the database itself.
  std::set<fs::path> KeptDatabases() const {
    std::set<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(Data)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("county-replaced-") && entry.path().extension() == ".fdb" &&
          db::DatabaseFileIdentity(entry.path().string()) != db::DatabaseFileIdentity(Live.string()))
        kept.insert(entry.path());
    }
    return kept;
  }

  db::testing::TempFolder Root;
  const fs::path Data = fs::path(Root.Path()) / "data";
  const fs::path Temp = fs::path(Root.Path()) / "tmp";
  const fs::path Live = Data / "county.fdb";
  const fs::path OldCopy = fs::path(Root.Path()) / "old.fdb";
  const fs::path Backups = fs::path(Root.Path()) / "backups";
  const fs::path Container = Backups / "county.bck";
  const fs::path Checksum = ChecksumFileName(Container.string());
  const fs::path ChildEngineLock = fs::path(Root.Path()) / "engine-lock";
  std::optional<ScopedEnvironment> TempDir;
};

// A disk of its own with room for Size bytes (a memory file system mounted
// at Folder), while the object lives; Mounted() false for a size of 0 and
// when this process may not mount one.
class TSmallDisk {
 public:
  TSmallDisk(fs::path folder, uintmax_t size) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
    const std::string options = "size=" + std::to_string(size) + ",mode=0700";
    mounted_ = size > 0 && mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TSmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;
  bool Mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

TEST_F(BackupRestoreFailures, ARestoreThatFailsEndsInWordsLeavesTheOldDatabaseAndTheNextOpenLeavesNothingBehind) {
  ASSERT_EQ(LiveState(), "old");
  // A whole run, for the size of the database it restores; the old
  // database back for the cases.
  const TChildRun whole = RunChild(ChildEngineLock, {"restore", Container.string(), Data.string()});
  ASSERT_TRUE(whole.Succeeded) << whole.Message;
  EXPECT_EQ(LiveState(), "new");
  const uintmax_t restoredSize = fs::file_size(Live);
  const uintmax_t databaseSize = fs::file_size(OldCopy);
  EXPECT_EQ(ReadBackupHeader(Container).DatabaseSize, static_cast<int64_t>(databaseSize))
      << "the backup records the room a restore needs";

  // A copy of the backup with a volume damaged in its middle.
  const fs::path damaged = fs::path(Root.Path()) / "damaged.bck";
  {
    std::string bytes = ReadFile(Container);
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    std::ofstream(damaged, std::ios::binary) << bytes;
  }
  // A backup made before backups recorded their database's size: only the
  // engine finds out that the disk is too small.
  const fs::path unrecorded = fs::path(Root.Path()) / "unrecorded" / "county.bck";
  const uintmax_t backupSize = WriteUnrecordedBackup(Container, unrecorded);

  struct TCase {
    std::string Name;
    fs::path Container;
    TKillWhen KillWhen;
    // The room of a small disk for the data folder (0: the usual disk),
    // and whether the database is there before the restore.
    uintmax_t SmallDisk = 0;
    bool Live = true;
    std::string Reason;
    // Held by the run just before the restored database takes its place.
    bool Held = false;
  };
  const fs::path held = fs::path(Root.Path()) / "held";
  std::vector<TCase> cases{
      {"killed early, reading the container", Container, [&] { return StagedFile(Temp, ".gdk").has_value(); }},
      {"killed midway, restoring on trial", Container,
       [&] { return StagedFile(Data, ".fdb").value_or(0) > restoredSize / 3; }},
      {"killed late, the trial nearly whole", Container,
       [&] { return StagedFile(Data, ".fdb").value_or(0) >= restoredSize * 9 / 10; }},
      {"killed holding the database, just before the swap", Container, [&] { return fs::exists(held); }, 0, true, "",
       true},
      // Room for the database and half of it again, not for a second copy:
      // refused before anything is read.
      {"too small for the restored database",
       Container,
       {},
       databaseSize + databaseSize / 2,
       true,
       "There is not enough room on the disk of"},
      // Room for the backup and a third again, not for the database.
      {"too small, found out by the engine", unrecorded, {}, backupSize * 4 / 3, false, "ran out of room"},
      {"damaged volume", damaged, {}, 0, true, "damaged"},
  };

  for (const TCase& trouble : cases) {
    SCOPED_TRACE(trouble.Name);
    const fs::path smallData = fs::path(Root.Path()) / "small";
    TSmallDisk disk(smallData, trouble.SmallDisk);
    if (trouble.SmallDisk && !disk.Mounted()) {
      std::fprintf(stderr, "Skipped \"%s\": this process may not mount a small disk.\n", trouble.Name.c_str());
      continue;
    }
    if (trouble.SmallDisk && trouble.SmallDisk >= databaseSize && !trouble.Live) {
      std::fprintf(stderr, "Skipped \"%s\": the backup is nearly as large as its database.\n", trouble.Name.c_str());
      continue;
    }
    const fs::path data = trouble.SmallDisk ? smallData : Data;
    const fs::path live = data / Live.filename();
    fs::remove(live);
    if (trouble.Live) fs::copy_file(OldCopy, live);
    fs::remove(held);
    std::optional<ScopedEnvironment> hold;
    if (trouble.Held) hold.emplace("RUN_HOLD_MARK", held.string());
    const TChildRun run =
        RunChild(ChildEngineLock, {"restore", trouble.Container.string(), data.string()}, trouble.KillWhen);
    hold.reset();
    EXPECT_FALSE(run.Crashed);
    const std::string state = trouble.Live ? DatabaseState(live) : fs::exists(live) ? "a database" : "none";
    if (trouble.KillWhen) {
      EXPECT_TRUE(run.Killed) << "the run ended before its kill";
      EXPECT_TRUE(state == "old" || state == "new") << state;
    } else {
      EXPECT_FALSE(run.Succeeded);
      EXPECT_LT(run.Seconds, RunTimeLimit);
      EXPECT_NE(run.Message.find(trouble.Reason), std::string::npos) << run.Message;
      if (trouble.SmallDisk) {
        EXPECT_EQ(run.Message.find("rights"), std::string::npos) << "room, not rights: " << run.Message;
      }
      EXPECT_EQ(state, trouble.Live ? "old" : "none");
    }
    if (trouble.SmallDisk) {
      std::vector<std::string> left;
      for (const auto& entry : fs::directory_iterator(smallData))
        if (entry.path() != live) left.push_back(entry.path().string());
      EXPECT_EQ(left, std::vector<std::string>{}) << "the failed trial is gone at once";
    }
  }

  // A killed run of another user's is swept as well.
  for (const auto& entry : fs::directory_iterator(Data))
    if (entry.is_directory()) {
      EXPECT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
    }
  // QV's next open of the database removes what the killed runs left, and
  // the next run restores.
  OpenAsTheProgramDoes(Live);
  EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
  TNoDisks noDisks;
  TBackupMedium medium;
  RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks);
  EXPECT_EQ(LiveState(), "new");
  EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
}

// A backup checks itself by a trial restore where there is room for one,
// and says so in words of room when there is none anywhere; the backup
// takes the database's own mode.
TEST_F(BackupRestoreFailures, ABackupChecksItselfWhereThereIsRoomAndSaysSoWhenThereIsNone) {
  const uintmax_t databaseSize = fs::file_size(OldCopy);
  const uintmax_t backupSize = static_cast<uintmax_t>(ReadBackupHeader(Container).SourceSize);
  struct TCase {
    std::string Name;
    // The room of a small disk for the database, the backup and the
    // temporary folder; 0 for the usual disk.
    uintmax_t DatabaseDisk = 0;
    uintmax_t BackupDisk = 0;
    uintmax_t TempDisk = 0;
    std::string Reason;  // empty: the backup is made
  };
  const std::vector<TCase> cases{
      {"no room for the trial beside the database", databaseSize * 3 / 2, 0, 0, ""},
      {"room beside the database, none at the backup", 0, fs::file_size(Container) / 2, 0,
       "There is not enough room on the disk of " + (fs::path(Root.Path()) / "backup-disk").string() +
           " for the backup file: it needs about"},
      {"no room for the trial anywhere", databaseSize * 3 / 2, databaseSize / 2, backupSize + databaseSize / 4,
       "There is not enough room on any disk to check the backup"},
  };
  for (const TCase& trouble : cases) {
    SCOPED_TRACE(trouble.Name);
    const fs::path root(Root.Path());
    TSmallDisk databaseDisk(root / "database-disk", trouble.DatabaseDisk);
    TSmallDisk backupDisk(root / "backup-disk", trouble.BackupDisk);
    TSmallDisk tempDisk(root / "temp-disk", trouble.TempDisk);
    if (!databaseDisk.Mounted() && !backupDisk.Mounted() && !tempDisk.Mounted()) {
      std::fprintf(stderr, "Skipped \"%s\": this process may not mount a small disk.\n", trouble.Name.c_str());
      continue;
    }
    const fs::path live = (trouble.DatabaseDisk ? root / "database-disk" : Data) / "county.fdb";
    const fs::path container = (trouble.BackupDisk ? root / "backup-disk" : Backups) / "county-new.bck";
    if (live != Live) fs::copy_file(OldCopy, live);
    fs::permissions(live, fs::perms(0640));
    const ScopedEnvironment temp("TMPDIR", (trouble.TempDisk ? root / "temp-disk" : Temp).string());
    const TChildRun run = RunChild(ChildEngineLock, {"backup", live.string(), container.string()});
    EXPECT_FALSE(run.Crashed);
    EXPECT_LT(run.Seconds, RunTimeLimit);
    if (trouble.Reason.empty()) {
      EXPECT_TRUE(run.Succeeded) << run.Message;
      EXPECT_EQ(ReadBackupHeader(container).DatabaseSize, static_cast<int64_t>(fs::file_size(live)));
      for (const fs::path& file : {container, fs::path(ChecksumFileName(container.string()))})
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms(0640)) << file;
    } else {
      EXPECT_FALSE(run.Succeeded);
      EXPECT_NE(run.Message.find(trouble.Reason), std::string::npos) << run.Message;
      EXPECT_EQ(run.Message.find("rights"), std::string::npos) << run.Message;
      EXPECT_FALSE(fs::exists(container));
    }
    EXPECT_EQ(DatabaseState(live), "old");
    if (live != Live) fs::remove(live);
    fs::remove(container);
    fs::remove(ChecksumFileName(container.string()));
  }
}

// A disk whose room runs out after a number of chunks (with room for one
// volume header still), fixed or removable, and the clerk's answers when
// another disk is asked for: OK leaves the same disk in, and no answer left
// is Cancel.
class TLowDisk : public TBackupMedium, public TBackupPrompts {
 public:
  TLowDisk(int chunks, bool removable, std::vector<bool> answers)
      : chunks_(chunks), removable_(removable), answers_(std::move(answers)) {}
  int64_t FreeSpace(const fs::path&) const override { return ++asked_ > chunks_ ? 12000 : INT64_MAX / 2; }
  bool DiskPresent(const fs::path&) const override { return true; }
  bool Removable(const fs::path&) const override { return removable_; }
  bool InsertAnotherDisk() override {
    ++Prompts;
    if (answers_.empty()) return false;
    const bool ok = answers_.front();
    answers_.erase(answers_.begin());
    return ok;
  }
  bool InsertNextDisk(int) override { return false; }
  int Prompts = 0;

 private:
  int chunks_;
  bool removable_;
  std::vector<bool> answers_;
  mutable int asked_ = 0;
};

TEST_F(BackupRestoreFailures, ABackupThatFailsLeavesLastWeeksBackupOrNoneAndNeverACutOne) {
  const std::string oldBackup = ReadFile(Container);
  const std::string oldChecksum = ReadFile(Checksum);
  ASSERT_FALSE(oldChecksum.empty());
  // A whole run; last week's backup back for the cases.
  const TChildRun whole = RunChild(ChildEngineLock, {"backup", Live.string(), Container.string()});
  ASSERT_TRUE(whole.Succeeded) << whole.Message;
  ASSERT_NE(ReadFile(Container), oldBackup);

  struct TCase {
    std::string Name;
    bool OldBackup = true;
    bool Removable = false;
    std::vector<bool> Answers;
    TKillWhen KillWhen;
    std::string Reason;
  };
  const std::string beside = "beside the backup already there, which is kept";
  // A fixed disk is never asked to be swapped: the words say how much room
  // the backup needs and how much there was.
  const std::string room =
      "There is not enough room on the disk of " + Backups.string() + " for the backup file: it needs about ";
  std::vector<TCase> cases{
      {"fixed disk too small", true, false, {}, {}, room},
      {"fixed disk too small, no backup before", false, false, {}, {}, room},
      {"removable disk full, Cancel", true, true, {false}, {}, beside},
      {"removable disk full, OK", true, true, {true}, {}, beside},
      {"removable disk full, Cancel, no backup before", false, true, {false}, {}, "cancelled after disk #1"},
      {"removable disk full, OK with the same disk, no backup before",
       false,
       true,
       {true},
       {},
       "not another blank disk"},
  };
  cases.push_back({"killed early, backing the database up",
                   true,
                   false,
                   {},
                   [&] { return StagedFile(Temp, ".gdk").value_or(0) > 0; },
                   ""});
  cases.push_back({"killed midway, checking the backup on trial",
                   true,
                   false,
                   {},
                   [&] { return StagedFile(Data, ".fdb").has_value(); },
                   ""});
  cases.push_back({"killed late, writing the container",
                   true,
                   false,
                   {},
                   [&] { return StagedFile(Backups, ".bck").value_or(0) > 0; },
                   ""});

  for (const TCase& trouble : cases) {
    SCOPED_TRACE(trouble.Name);
    fs::remove(Container);
    fs::remove(Checksum);
    if (trouble.OldBackup) {
      std::ofstream(Container, std::ios::binary) << oldBackup;
      std::ofstream(Checksum, std::ios::binary) << oldChecksum;
    }
    if (trouble.KillWhen) {
      const TChildRun run = RunChild(ChildEngineLock, {"backup", Live.string(), Container.string()}, trouble.KillWhen);
      EXPECT_TRUE(run.Killed) << "the run ended before its kill";
    } else {
      TLowDisk disk(2, trouble.Removable, trouble.Answers);
      try {
        BackupData(Live.string(), Container.string(), db::ServiceLogin{}, disk, disk);
        ADD_FAILURE() << "the backup did not fit and was called done";
      } catch (const std::exception& error) {
        const std::string said = error.what();
        EXPECT_NE(said.find(trouble.Reason), std::string::npos) << said;
        if (trouble.Reason == room) {
          EXPECT_NE(said.find(" MB are free."), std::string::npos) << said;
          EXPECT_EQ(said.find("The backup already there is kept.") != std::string::npos, trouble.OldBackup) << said;
        }
      }
      EXPECT_EQ(disk.Prompts, trouble.Removable && !trouble.OldBackup ? 1 : 0)
          << "another disk asked for only on a removable drive and when nothing is replaced";
      EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
    }
    EXPECT_EQ(ReadFile(Container), trouble.OldBackup ? oldBackup : "");
    EXPECT_EQ(ReadFile(Checksum), trouble.OldBackup ? oldChecksum : "");
    EXPECT_EQ(fs::exists(Container), trouble.OldBackup) << "no cut backup stands";
  }

  // The next run writes a whole backup, which a restore reads back, and
  // removes what the killed runs left.
  TNoDisks noDisks;
  TBackupMedium medium;
  BackupData(Live.string(), Container.string(), db::ServiceLogin{}, medium, noDisks);
  EXPECT_EQ(ReadChecksumFile(Container.string()), FileSha256(Container.string()));
  EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
  fs::remove(Live);
  RestoreData(Container.string(), Data.string(), false, db::ServiceLogin{}, medium, noDisks);
  EXPECT_EQ(LiveState(), "old");
}

// The trial restore process started by this one, once it runs; 0 when none
// came within ten seconds.
pid_t TrialRestoreProcess() {
  for (int tries = 0; tries < 1000; ++tries) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
      std::ifstream in(entry.path() / "stat");
      std::string stat;
      std::getline(in, stat);
      // "pid (name) state ppid ..."
      const size_t open = stat.find('(');
      const size_t close = stat.rfind(')');
      if (open == std::string::npos || close == std::string::npos) continue;
      int parent = 0;
      char state = 0;
      if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &parent) != 2 || parent != getpid()) continue;
      if (stat.substr(open + 1, close - open - 1).starts_with("qv-trial-resto")) return std::stoi(stat);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

// All the room there is, and a trial restore that fails once the container
// is written whole: held still from the container's first chunk on (it runs
// beside the writing), killed at the last.
class TCheckFailsLate : public TBackupMedium {
 public:
  explicit TCheckFailsLate(fs::path temp) : temp_(std::move(temp)) {}
  int64_t FreeSpace(const fs::path&) const override {
    if (++Chunks == 1) {
      Trial = TrialRestoreProcess();
      if (Trial > 0) kill(Trial, SIGSTOP);
      const uintmax_t backup = StagedFile(temp_, ".gdk").value_or(0);
      LastChunk = static_cast<int>((backup + BackupChunkSize - 1) / BackupChunkSize);
    }
    if (Chunks == LastChunk && Trial > 0) kill(Trial, SIGKILL);
    return INT64_MAX / 2;
  }
  mutable int Chunks = 0;
  mutable int LastChunk = 0;
  mutable pid_t Trial = 0;

 private:
  fs::path temp_;
};

// The container is written while the trial restore checks the backup; a
// check that fails after the container is written whole leaves last week's
// backup and its checksum byte for byte and nothing else behind. The run's
// steps are told on its own thread only.
TEST_F(BackupRestoreFailures, ACheckThatFailsOnceTheContainerIsWrittenLeavesLastWeeksBackupWhole) {
  const std::string oldBackup = ReadFile(Container);
  const std::string oldChecksum = ReadFile(Checksum);
  TCheckFailsLate medium(Temp);
  TNoDisks noDisks;
  std::vector<std::string> steps;
  bool toldElsewhere = false;
  const std::thread::id run = std::this_thread::get_id();
  const TBackupProgress progress = [&](const std::string& step, int) {
    toldElsewhere = toldElsewhere || std::this_thread::get_id() != run;
    if (steps.empty() || steps.back() != step) steps.push_back(step);
  };
  try {
    BackupData(Live.string(), Container.string(), db::ServiceLogin{}, medium, noDisks, progress);
    ADD_FAILURE() << "a backup whose check failed was called done";
  } catch (const TQorBackupRestoreException& error) {
    EXPECT_EQ(error.ShortMessage(), BackupFailedMessage);
    EXPECT_NE(error.DetailText().find("ended unexpectedly"), std::string::npos) << error.DetailText();
  }
  EXPECT_GT(medium.Trial, 0) << "the trial ran beside the writing";
  EXPECT_EQ(medium.Chunks, medium.LastChunk) << "the container was written whole";
  EXPECT_EQ(ReadFile(Container), oldBackup);
  EXPECT_EQ(ReadFile(Checksum), oldChecksum);
  EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
  EXPECT_FALSE(toldElsewhere);
  EXPECT_EQ(steps, (std::vector<std::string>{"Backing up the database...", "Checking the backup..."}));
}

// The target folder is checked before the database is backed up: a missing
// folder is refused at once (here before the missing database is noticed).
TEST_F(BackupRestoreFailures, ABackupIntoAMissingFolderIsRefusedBeforeItStarts) {
  const fs::path missing = fs::path(Root.Path()) / "no such folder" / "county.bck";
  TNoDisks noDisks;
  TBackupMedium medium;
  try {
    BackupData((Data / "no such database.fdb").string(), missing.string(), db::ServiceLogin{}, medium, noDisks);
    FAIL() << "backed up into a missing folder";
  } catch (const EBackupContainerError& error) {
    EXPECT_NE(std::string(error.what()).find("Unable to create the backup file " + missing.string()), std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
}

// A county's database on the test run's server, named by the alias COUNTY
// of a metadata database of its own there, with mode 0640, and a backup of
// it made before its first bill was marked OLD. Runs log in as the
// server's administrator.
class BackupRestoreOnServer : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = db::testing::FindTestServer();
    if (!Server) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
    for (const fs::path& folder : {Data, Temp, Backups}) fs::create_directories(folder);
    for (const fs::path& folder : {fs::path(Root.Path()), Data}) fs::permissions(folder, fs::perms::all);
    BilledDatabase().CopyTo(Live.string());
    fs::permissions(Live, fs::perms(0640));
    auto metadata = Server->Connect(Metadata.string(), Server->login.user, Server->login.password, false);
    metadata->CreateDatabase();
    RunMetadataScript(*metadata, MetadataSchemaScript());
    metadata->Disconnect();
    OnMetadata("insert into DB_ALIASES (ALIAS_SUITE, ALIAS_NAME, ALIAS_PATH) values ('vns', 'COUNTY', '" +
               Live.string() + "')");
    TempDir.emplace("TMPDIR", Temp.string());
    KeptBackup("server", Backups, [this] {
      TNoDisks noDisks;
      TBackupMedium medium;
      BackupData(Name(Live), Container.string(), Server->login, medium, noDisks);
    });
    OnLive("update TAXBILLS set OWNERSORTNAME = 'OLD' where TAXBILLID = (select min(TAXBILLID) from TAXBILLS)");
    fs::copy_file(Live, OldCopy);
  }

  std::string Name(const fs::path& path) const { return Server->DatabaseName(path.string()); }

  void OnMetadata(const std::string& sql) const {
    auto database = Server->Connect(Metadata.string(), Server->login.user, Server->login.password);
    RunSql(*database, sql);
  }
  void OnLive(const std::string& sql) const {
    auto database = Server->Connect(AliasPath(), Server->login.user, Server->login.password);
    RunSql(*database, sql);
  }
  // The path the alias COUNTY names.
  std::string AliasPath() const {
    auto database = Server->Connect(Metadata.string(), Server->login.user, Server->login.password);
    db::Transaction transaction(*database);
    db::Statement query(*database, "select ALIAS_PATH from DB_ALIASES where ALIAS_NAME = 'COUNTY'", &transaction);
    query.Execute();
    const std::string path = query.Eof() ? std::string() : query.Fields(0).AsString();
    query.Close();
    transaction.Commit();
    return path;
  }

  // "old" or "new" when the database the alias names opens through the
  // server with every bill, as it was or as restored.
  std::string LiveState() const {
    try {
      auto database = Server->Connect(AliasPath(), Server->login.user, Server->login.password);
      db::Transaction transaction(*database);
      db::Statement query(*database,
                          "select count(*), sum(case when OWNERSORTNAME = 'OLD' then 1 else 0 end) from TAXBILLS",
                          &transaction);
      query.Execute();
      const int bills = query.Fields(0).AsInteger();
      const int marked = query.Fields(1).AsInteger();
      query.Close();
      transaction.Commit();
      // The administrator's log-in may come into a database shut down to one
      // attachment, where a clerk's may not.
      if (db::InSingleUserShutdown(*database)) return "shut down to one attachment";
      return bills != Bills ? std::to_string(bills) + " bills" : marked == 1 ? "old" : "new";
    } catch (const std::exception& error) {
      return std::string("does not open: ") + error.what();
    }
  }

  // QV's open of the database the alias names, which drops what killed
  // runs left beside it on the server.
  void OpenAsTheProgramDoes() const {
    TIniFile app(fs::path(Root.Path()) / "app.ini");
    TIniFile user(fs::path(Root.Path()) / "user.ini");
    TQorIbxDataModule module(app, user);
    module.SetApplySchemaUpdatesOnOpen(false);
    module.SetServerMetadata({Name(Metadata), Server->login.user, Server->login.password});
    module.Open(TStringList(
        {"USERNAME=" + Server->login.user, "PASSWORD=" + Server->login.password, "DATABASENAME=" + Name(AliasPath())}));
    module.Close();
  }

  // Every file of the data and temporary folders but the database the
  // alias names and the one a restore replaced and keeps, and of the backup
  // folder but the backup and its checksum.
  std::vector<std::string> LeftBehind() const {
    std::vector<std::string> left;
    for (const fs::path& folder : {Data, Temp, Backups})
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path() != fs::path(AliasPath()) && entry.path() != Container && entry.path() != Checksum &&
            entry.path() != KeptDatabase())
          left.push_back(entry.path().string());
    return left;
  }

  // The database a restore replaced and keeps beside the one the alias
  // names (empty when there is none): marked, refusing every open.
  fs::path KeptDatabase() const {
    const std::vector<fs::path> kept = KeptDatabases();
    return kept.empty() ? fs::path() : kept.front();
  }
  // All of them, among the database's names.
  std::vector<fs::path> KeptDatabases() const {
    std::vector<fs::path> kept;
    const std::string named = AliasPath();
    for (const fs::path& name : {Live, Restored, Third})
      if (name != fs::path(named) && fs::exists(name) &&
          KeptOnServer(TServerAccess{Server->host, Server->login.user, Server->login.password, {}, {}}, name.string()))
        kept.push_back(name);
    return kept;
  }

  static fs::perms Mode(const fs::path& file) { return fs::status(file).permissions() & fs::perms::mask; }

  // Waits, at most a minute, until no restore of the server holds the
  // database at Path any more (it opens, or is not there); false when one
  // still does.
  bool ServerDoneWith(const fs::path& path) const {
    for (int tries = 0; tries < 600; ++tries) {
      if (!fs::exists(path)) return true;
      try {
        Server->Connect(path.string(), Server->login.user, Server->login.password);
        return true;
      } catch (const db::EDatabaseError&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
    return false;
  }

  // A run of backup_restore_run logged in to the server.
  TChildRun RunOnServer(const std::vector<std::string>& arguments, const TKillWhen& killWhen = {}) const {
    const ScopedEnvironment user("RUN_USER", Server->login.user);
    const ScopedEnvironment password("RUN_PASSWORD", Server->login.password);
    const ScopedEnvironment metadata("RUN_METADATA", Name(Metadata));
    return RunChild(ChildEngineLock, arguments, killWhen);
  }

  TRestoreDataSettings Settings() const {
    TRestoreDataSettings settings;
    settings.Metadata = {Name(Metadata), Server->login.user, Server->login.password};
    return settings;
  }

  std::optional<db::testing::TestServer> Server;
  db::testing::TempFolder Root;
  const fs::path Data = fs::path(Root.Path()) / "data";
  const fs::path Temp = fs::path(Root.Path()) / "tmp";
  const fs::path Live = Data / "county.fdb";
  const fs::path Restored = Data / "county-restored.fdb";
  // Where a restore goes while the other name holds a kept database.
  const fs::path Third = Data / "county-restored-2.fdb";
  const fs::path Metadata = fs::path(Root.Path()) / "metadata.fdb";
  const fs::path OldCopy = fs::path(Root.Path()) / "old.fdb";
  const fs::path Backups = fs::path(Root.Path()) / "backups";
  const fs::path Container = Backups / "county.bck";
  const fs::path Checksum = ChecksumFileName(Container.string());
  const fs::path ChildEngineLock = fs::path(Root.Path()) / "engine-lock";
  std::optional<ScopedEnvironment> TempDir;
};

// A backup of another kind of database (an empty one named county.fdb), and
// a backup file no engine restores, in Folder: backups a restore of the
// county's database refuses.
std::pair<fs::path, fs::path> RefusedBackups(const fs::path& folder) {
  const fs::path source = folder / "other" / "county.fdb";
  fs::create_directories(source.parent_path());
  {
    db::Database empty;
    db::testing::CreateTestDatabase(empty, source.string());
    empty.Disconnect();
  }
  TNoDisks noDisks;
  TBackupMedium medium;
  const fs::path otherKind = folder / "other-kind.bck";
  BackupData(source.string(), otherKind.string(), db::ServiceLogin{}, medium, noDisks);
  const fs::path junk = folder / "junk" / "county.gdk";
  fs::create_directories(junk.parent_path());
  std::ofstream(junk) << "not an engine's backup";
  const fs::path noBackup = folder / "no-backup.bck";
  CompressFile(junk, noBackup, medium, noDisks);
  return {otherKind, noBackup};
}

// Backup and Restore Data killed early, midway and late on the server
// road: the database the alias names opens whole every time, the next open
// leaves nothing behind on the server or in the temporary folder, and the
// files keep the database's mode. A whole restore moves the alias to the
// restored copy, of the database's mode, and drops the old file; a whole
// backup takes the database's mode and its checksum.
TEST_F(BackupRestoreOnServer, KilledBackupsAndRestoresLeaveTheDatabaseWholeAndTheNextOpenLeavesNothing) {
  EXPECT_EQ(Mode(Container), fs::perms(0640)) << "the backup takes the database's mode";
  EXPECT_EQ(Mode(Checksum), fs::perms(0640));
  EXPECT_EQ(ReadChecksumFile(Container.string()), FileSha256(Container.string()));
  ASSERT_EQ(LiveState(), "old");
  const std::string backupBefore = ReadFile(Container);
  const std::string checksumBefore = ReadFile(Checksum);

  // A whole restore, for the size of the copy it restores; the old database
  // and its alias back for the cases.
  const TChildRun whole = RunOnServer({"restore", Container.string(), Name(Data)});
  ASSERT_TRUE(whole.Succeeded) << whole.Message;
  EXPECT_EQ(AliasPath(), Restored.string()) << "the alias names the restored copy";
  EXPECT_EQ(LiveState(), "new");
  EXPECT_EQ(KeptDatabase(), Live) << "the old file is kept, marked";
  EXPECT_EQ(Mode(Restored), fs::perms(0640)) << "the restored copy takes the database's mode";
  const uintmax_t restoredSize = fs::file_size(Restored);
  fs::remove(Restored);
  fs::remove(Live);
  fs::copy_file(OldCopy, Live);
  fs::permissions(Live, fs::perms(0640));
  OnMetadata("update DB_ALIASES set ALIAS_PATH = '" + Live.string() + "'");
  ASSERT_EQ(LiveState(), "old");

  // How big the file of that name is on the server, 0 while there is none.
  const auto size = [](const fs::path& file) {
    std::error_code error;
    const uintmax_t bytes = fs::file_size(file, error);
    return error ? uintmax_t{0} : bytes;
  };
  struct TCase {
    std::string Name;
    std::vector<std::string> Run;
    TKillWhen KillWhen;
    // Held by the run just before the aliases move to the restored copy.
    bool Held = false;
  };
  const fs::path held = fs::path(Root.Path()) / "held";
  const std::vector<std::string> restore{"restore", Container.string(), Name(Data)};
  const std::vector<std::string> backup{"backup", Name(Live), Container.string()};
  const std::vector<TCase> cases{
      {"restore killed early, reading the backup file", restore, [&] { return StagedFile(Temp, ".gdk").has_value(); }},
      {"restore killed midway, the copy restored on the server", restore,
       [&] { return size(Restored) > restoredSize / 3; }},
      {"restore killed late, the copy nearly whole", restore, [&] { return size(Restored) >= restoredSize * 9 / 10; }},
      {"restore killed holding the database, before the alias moves", restore, [&] { return fs::exists(held); }, true},
      {"backup killed early, reading the database from the server", backup,
       [&] { return StagedFile(Temp, ".gdk").value_or(0) > 0; }},
      {"backup killed midway, checking the backup on trial", backup,
       [&] { return StagedFile(Temp, ".fdb").has_value(); }},
      {"backup killed late, writing the backup file", backup,
       [&] { return StagedFile(Backups, ".bck").value_or(0) > 0; }},
  };
  for (const TCase& kill : cases) {
    SCOPED_TRACE(kill.Name);
    fs::remove(held);
    std::optional<ScopedEnvironment> hold;
    if (kill.Held) hold.emplace("RUN_HOLD_MARK", held.string());
    const TChildRun run = RunOnServer(kill.Run, kill.KillWhen);
    hold.reset();
    EXPECT_TRUE(run.Killed) << "the run ended before its kill: " << run.Message;
    EXPECT_EQ(LiveState(), "old");
    EXPECT_EQ(AliasPath(), Live.string());
    EXPECT_EQ(Mode(Live), fs::perms(0640));
    if (fs::exists(Restored)) {
      EXPECT_EQ(Mode(Restored) & ~fs::perms(0640), fs::perms::none) << "no looser";
    }
    // A restore killed once its backup reached the server is finished by
    // the server; its copy is dropped at the first open after that.
    EXPECT_TRUE(ServerDoneWith(Restored));
    OpenAsTheProgramDoes();
    std::vector<std::string> left = LeftBehind();
    // Beside the backup, what a killed backup left goes with the next backup.
    std::erase_if(left, [&](const std::string& file) { return fs::path(file).parent_path() == Backups; });
    EXPECT_EQ(left, std::vector<std::string>{});
    EXPECT_EQ(ReadFile(Container), backupBefore) << "a killed backup leaves last week's";
    EXPECT_EQ(ReadFile(Checksum), checksumBefore);
  }

  // The next backup is whole, takes the database's mode and removes what
  // the killed ones left beside it.
  TNoDisks noDisks;
  TBackupMedium medium;
  BackupData(Name(Live), Container.string(), Server->login, medium, noDisks);
  EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
  EXPECT_EQ(Mode(Container), fs::perms(0640));
  EXPECT_EQ(ReadChecksumFile(Container.string()), FileSha256(Container.string()));
}

// Out of room on the server road: a backup whose temporary folder is too
// small is refused before the database is read, and a restore onto a disk
// too small for the database is refused before the backup is read, or,
// when the backup records no size, stopped once the server's disk is
// nearly full.
// Each names the disk, the room needed and the room free, never rights,
// and leaves the database, its alias and the backup as they were; the
// next open leaves nothing else on the small disk (a restore is stopped
// before the server's engine meets the full disk, which would hold its
// half copy until the server restarts).
TEST_F(BackupRestoreOnServer, OutOfRoomIsToldWithTheDiskAndTheRoomNeverAsRights) {
  const uintmax_t databaseSize = fs::file_size(Live);
  // A backup made before backups recorded their database's size.
  const fs::path unrecorded = fs::path(Root.Path()) / "unrecorded" / "county.bck";
  const uintmax_t backupSize = WriteUnrecordedBackup(Container, unrecorded);
  const std::string backupBefore = ReadFile(Container);
  const fs::path small = fs::path(Root.Path()) / "small";
  const fs::path smallLive = small / Live.filename();

  struct TCase {
    std::string Name;
    std::vector<std::string> Run;
    // The small disk's room, and whether the alias's database is on it.
    uintmax_t SmallDisk;
    bool LiveThere;
    std::string Said;
  };
  const std::vector<TCase> cases{
      {"backup, the temporary folder too small",
       {"backup", Name(Live), Container.string()},
       databaseSize / 2,
       false,
       "There is not enough room on the disk of " + small.string() + "/ for the backup: it needs about "},
      {"restore, the server's disk too small for the database the backup records",
       {"restore", Container.string(), Name(small)},
       databaseSize / 2,
       false,
       "There is not enough room on the disk of " + small.string() + " for the restored database: it needs about "},
      {"restore, the server's disk nearly full for a backup that records no size",
       {"restore", unrecorded.string(), Name(small)},
       databaseSize + backupSize * 4 / 3,
       true,
       "There is not enough room on the disk of " + Name(small) + "/ for the restored database: it needs about "},
      {"restore, the server's disk full once the copy is half restored",
       {"restore", unrecorded.string(), Name(small)},
       databaseSize + RestoreRoomReserve + databaseSize / 2,
       true,
       "There is not enough room on the disk of " + Name(small) + "/ for the restored database: it needs about "},
  };
  for (const TCase& trouble : cases) {
    SCOPED_TRACE(trouble.Name);
    ASSERT_LT(backupSize * 4 / 3, databaseSize) << "the backup is nearly as large as its database";
    TSmallDisk disk(small, trouble.SmallDisk);
    if (!disk.Mounted()) {
      std::fprintf(stderr, "Skipped \"%s\": this process may not mount a small disk.\n", trouble.Name.c_str());
      continue;
    }
    fs::permissions(small, fs::perms::all);
    const fs::path live = trouble.LiveThere ? smallLive : Live;
    if (trouble.LiveThere) {
      fs::copy_file(OldCopy, smallLive);
      fs::permissions(smallLive, fs::perms(0640));
      OnMetadata("update DB_ALIASES set ALIAS_PATH = '" + smallLive.string() + "'");
    }
    std::optional<ScopedEnvironment> smallTemp;
    if (trouble.Run[0] == "backup") smallTemp.emplace("TMPDIR", small.string());
    // A restore goes into the database the alias of its name opens: into
    // the small disk's data folder, as a new database, only while no alias
    // names one of that name.
    const bool newDatabase = trouble.Run[0] == "restore" && !trouble.LiveThere;
    if (newDatabase) OnMetadata("update DB_ALIASES set ALIAS_NAME = 'ELSEWHERE' where ALIAS_NAME = 'COUNTY'");
    const TChildRun run = RunOnServer(trouble.Run);
    if (newDatabase) OnMetadata("update DB_ALIASES set ALIAS_NAME = 'COUNTY' where ALIAS_NAME = 'ELSEWHERE'");
    smallTemp.reset();
    EXPECT_FALSE(run.Succeeded);
    EXPECT_NE(run.Message.find(trouble.Said), std::string::npos) << run.Message;
    EXPECT_NE(run.Message.find(" MB are free."), std::string::npos) << run.Message;
    EXPECT_EQ(run.Message.find("rights"), std::string::npos) << "room, not rights: " << run.Message;
    EXPECT_EQ(LiveState(), "old");
    EXPECT_EQ(AliasPath(), live.string());
    EXPECT_EQ(ReadFile(Container), backupBefore);
    for (const auto& entry : fs::directory_iterator(small))
      if (entry.path() != live) {
        EXPECT_EQ(Mode(entry.path()) & ~fs::perms(0640), fs::perms::none) << entry.path();
        EXPECT_TRUE(ServerDoneWith(entry.path())) << entry.path();
      }
    OpenAsTheProgramDoes();
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(small))
      if (entry.path() != live) left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
    if (trouble.LiveThere) {
      OnMetadata("update DB_ALIASES set ALIAS_PATH = '" + Live.string() + "'");
      fs::remove(smallLive);
    }
  }
}

// A workstation process (workstation_run) on a database, and its lines.
class TWorkstation {
 public:
  explicit TWorkstation(const std::vector<std::string>& words) : process_(WORKSTATION_RUN, words) {}

  // The clerk presses a key.
  void Key() {
    if (!process_.Write("key\n")) ADD_FAILURE() << "the workstation is gone";
  }
  // The next line the workstation writes; empty after ten seconds of none.
  std::string Line() { return process_.Line(std::chrono::seconds(10)); }
  // Its input ends; answers its exit status (as waitpid gives it).
  int End() { return process_.Wait(); }
  pid_t Pid() const { return process_.Pid(); }

 private:
  TProgramProcess process_;
};

// A clerk posting receipts in a loop (clerk_loop_run), logging in again
// whenever he is shut out; what he says is gathered as he says it.
// Variables go into his environment (the engine's lock folder of an
// embedded database he shares with a run in another process).
class TClerk {
 public:
  explicit TClerk(const std::vector<std::string>& words, const TProgramProcess::TVariables& variables = {})
      : process_(CLERK_LOOP_RUN, words, variables), reader_([this] {
          for (std::string line; !(line = process_.Line()).empty();) {
            std::lock_guard lock(mutex_);
            lines_.push_back(line);
          }
        }) {}
  ~TClerk() { Stop(); }
  TClerk(const TClerk&) = delete;
  TClerk& operator=(const TClerk&) = delete;

  // How many lines he has said so far.
  size_t Said() {
    std::lock_guard lock(mutex_);
    return lines_.size();
  }
  // Waits, at most half a minute, until he has been told Count postings
  // since his line From.
  void WaitForPostings(size_t from, size_t count) {
    for (int tries = 0; tries < 300; ++tries) {
      {
        std::lock_guard lock(mutex_);
        if (Postings({lines_.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines_.size())), lines_.end()}) >=
            count)
          return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::lock_guard lock(mutex_);
    ADD_FAILURE() << "the clerk posted fewer than " << count
                  << " receipts; he said last: " << (lines_.empty() ? std::string("nothing") : lines_.back());
  }
  // Ends him; everything he said.
  std::vector<std::string> Stop() {
    if (reader_.joinable()) {
      process_.EndInput();
      reader_.join();
      process_.Wait();
    }
    std::lock_guard lock(mutex_);
    return lines_;
  }

  pid_t Pid() const { return process_.Pid(); }

  static size_t Postings(const std::vector<std::string>& lines) {
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("P "); }));
  }

 private:
  TProgramProcess process_;
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::thread reader_;
};

size_t Postings(const std::vector<std::string>& lines) {
  return TClerk::Postings(lines);
}

// A receipt the clerk was told posted: his token, its number and its money
// in cents.
struct TToldPosted {
  int64_t Token = 0;
  int Number = 0;
  int64_t Cents = 0;
};

std::vector<TToldPosted> ToldPosted(const std::vector<std::string>& lines) {
  std::vector<TToldPosted> told;
  for (const std::string& line : lines) {
    if (!line.starts_with("P ")) continue;
    std::istringstream words(line.substr(2));
    TToldPosted receipt;
    words >> receipt.Token >> receipt.Number >> receipt.Cents;
    told.push_back(receipt);
  }
  return told;
}

// The clerk's receipts of a database: the number of each token's.
std::map<int64_t, int> ClerkReceiptsOf(db::Database& database) {
  std::map<int64_t, int> receipts;
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement query(database, "select TOKEN, NBR from CLERK_RECEIPTS", &transaction);
  for (query.Execute(); !query.Eof(); query.Next()) receipts[query.Fields(0).AsInt64()] = query.Fields(1).AsInteger();
  query.Close();
  transaction.Commit();
  return receipts;
}

// The tokens of the receipts of a database, and how many of its receipt
// numbers were given more than once.
std::pair<std::set<int64_t>, int> ClerkReceipts(db::Database& database) {
  std::pair<std::set<int64_t>, int> receipts;
  std::set<int> numbers;
  for (const auto& [token, number] : ClerkReceiptsOf(database)) {
    receipts.first.insert(token);
    if (!numbers.insert(number).second) ++receipts.second;
  }
  return receipts;
}

// Every receipt the clerk was told posted (Lines) is in Named, the database
// the alias names, or in Kept, the one a restore replaced and keeps (none
// when null), and no receipt number went to two receipts across the two.
void ExpectEveryReceiptKept(const std::vector<std::string>& lines, db::Database& named, db::Database* kept) {
  const std::map<int64_t, int> inNamed = ClerkReceiptsOf(named);
  const std::map<int64_t, int> inKept = kept ? ClerkReceiptsOf(*kept) : std::map<int64_t, int>{};
  for (const TToldPosted& receipt : ToldPosted(lines))
    if (!inNamed.count(receipt.Token) && !inKept.count(receipt.Token))
      ADD_FAILURE() << "told posted, found in neither database: " << receipt.Token << " " << receipt.Number;
  std::map<int, std::set<int64_t>> tokensOf;
  for (const std::map<int64_t, int>* receipts : {&inNamed, &inKept})
    for (const auto& [token, number] : *receipts) tokensOf[number].insert(token);
  for (const auto& [number, tokens] : tokensOf)
    EXPECT_EQ(tokens.size(), 1u) << "the receipt number " << number << " was given to " << tokens.size() << " receipts";
}

// Cents as a clerk reads money: "$88,952.85".
std::string Dollars(int64_t cents) {
  std::string whole = std::to_string(cents / 100);
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(static_cast<size_t>(at), ",");
  const std::string part = std::to_string(cents % 100);
  return "$" + whole + "." + (part.size() < 2 ? "0" : "") + part;
}

// The question a restore asks when what the clerk posted after the backup
// (his receipts in Kept, which the backup holds none of) stays behind.
std::string LeftBehindQuestion(const std::vector<std::string>& lines, db::Database& kept, const std::string& alias,
                               const std::string& keptName) {
  const std::map<int64_t, int> inKept = ClerkReceiptsOf(kept);
  int64_t cents = 0;
  for (const TToldPosted& receipt : ToldPosted(lines))
    if (inKept.count(receipt.Token)) cents += receipt.Cents;
  const size_t count = inKept.size();
  return std::to_string(count) + (count == 1 ? " receipt (" : " receipts (") + Dollars(cents) + " of payments) " +
         (count == 1 ? "was" : "were") + " posted in the database '" + alias +
         "' after the backup was made.  They will not be in the restored database: the database it replaces is "
         "kept as " +
         keptName + ", where they can be read.  Restore?";
}

// A clerk posting across a restore that shuts him out: what he was told
// before and after the restore ended, the receipts of the database it
// replaced, read by the run just before the swap, and the questions the
// restore asked.
struct TClerkAcrossRestore {
  std::vector<std::string> Before;
  std::vector<std::string> After;
  std::set<int64_t> Replaced;
  int Questions = 0;
  std::vector<std::string> LeftBehind;
};

TClerkAcrossRestore ClerkAcrossRestore(const std::vector<std::string>& clerkArguments, TRestoreDataSettings settings,
                                       const std::function<void(const TRestoreDataSettings&)>& restore) {
  TClerkAcrossRestore seen;
  TClerk clerk(clerkArguments);
  clerk.WaitForPostings(0, 3);
  settings.ConfirmShutOut = [&seen](const std::string&) { return ++seen.Questions > 0; };
  settings.ConfirmLeftBehind = [&seen](const std::string& question) {
    seen.LeftBehind.push_back(question);
    return true;
  };
  settings.BeforeReplace = [&seen](db::Database& replaced) { seen.Replaced = ClerkReceipts(replaced).first; };
  try {
    restore(settings);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the restore failed: " << error.what();
  }
  const size_t ended = clerk.Said();
  clerk.WaitForPostings(ended, 3);
  const std::vector<std::string> lines = clerk.Stop();
  seen.Before.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(ended));
  seen.After.assign(lines.begin() + static_cast<std::ptrdiff_t>(ended), lines.end());
  return seen;
}

// What a clerk was told across a forced restore of an older backup: refused
// in words while it ran, back once it ended; every receipt he was told
// posted is in the restored database or in the one it replaced, which is
// kept (Kept, named KeptName), no number was given twice across the two,
// and the restore named in its question what it left behind there.
void ExpectNothingLost(const TClerkAcrossRestore& seen, db::Database& restored, db::Database& kept,
                       const std::string& alias, const std::string& keptName) {
  EXPECT_EQ(seen.Questions, 1) << "the clerk was in the database when the restore began";
  const auto refused = std::find_if(seen.Before.begin(), seen.Before.end(), [](const std::string& line) {
    return line.starts_with("R A restore of this database is under way");
  });
  EXPECT_NE(refused, seen.Before.end()) << "the clerk was never refused while the restore ran";
  EXPECT_GE(Postings(seen.After), 3u) << "the clerk came back once the restore ended";
  std::vector<std::string> lines = seen.Before;
  lines.insert(lines.end(), seen.After.begin(), seen.After.end());
  ExpectEveryReceiptKept(lines, restored, &kept);
  EXPECT_EQ(ClerkReceipts(kept).first, seen.Replaced) << "the kept database is the one replaced, as it was";
  EXPECT_EQ(seen.LeftBehind, std::vector<std::string>{LeftBehindQuestion(lines, kept, alias, keptName)});
}

// On this computer's engine too, a restore over another program in the
// database is refused naming it, and agreed to, shuts it out: the program
// tells its clerk at the next key.
TEST_F(BackupRestoreFailures, ARestoreOverAnotherProgramInTheDatabaseIsRefusedOrShutsItOutWhenAgreed) {
  Execute("grant select on TAXBILLS to CLERK");
  EXPECT_EQ(OtherProgramsIn(Live.string(), db::ServiceLogin{}), 0);
  TWorkstation workstation({Live.string(), "CLERK", ""});
  ASSERT_EQ(workstation.Line(), "attached");
  EXPECT_EQ(OtherProgramsIn(Live.string(), db::ServiceLogin{}), 1) << "Backup Data counts the other program";
  TNoDisks noDisks;
  TBackupMedium medium;
  try {
    RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks);
    ADD_FAILURE() << "restored over another program in the database";
  } catch (const TQorBackupRestoreException& error) {
    // The engine of this computer tells no program or process; the words
    // name them all the same.
    EXPECT_EQ(std::string(error.what())
                  .rfind("Other users are in the database 'county': CLERK on this computer (workstation_run, process " +
                             std::to_string(workstation.Pid()) + ").",
                         0),
              0u)
        << error.what();
  }
  EXPECT_EQ(LiveState(), "old");
  workstation.Key();
  EXPECT_EQ(workstation.Line(), "read " + std::to_string(Bills));
  TRestoreDataSettings agreed;
  agreed.ConfirmShutOut = [](const std::string&) { return true; };
  RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks, {}, agreed);
  EXPECT_EQ(LiveState(), "new");
  workstation.Key();
  EXPECT_EQ(workstation.Line().rfind("told: The connection to the database was lost", 0), 0u);
  EXPECT_EQ(workstation.Line(), "closed");
  const int status = workstation.End();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The same on this computer: a killed forced restore of a database
// without the gate is restored, on line, by the next restore.
TEST_F(BackupRestoreFailures, AKilledForcedRestoreOfADatabaseWithoutTheGateIsRestoredOnLineByTheNextRestore) {
  Execute("grant select on TAXBILLS to CLERK");
  Execute("delete from SY_RESTORE_GATE");
  std::optional<TWorkstation> workstation(std::vector<std::string>{Live.string(), "CLERK", ""});
  ASSERT_EQ(workstation->Line(), "attached");
  const ScopedEnvironment agree("RUN_AGREE", "1");
  const TChildRun run = RunChild(ChildEngineLock, {"restore", Container.string(), Data.string()},
                                 [&] { return StagedFile(Data, ".fdb").value_or(0) > fs::file_size(Live) / 2; });
  ASSERT_TRUE(run.Killed) << run.Message;
  workstation->End();
  workstation.reset();

  TNoDisks noDisks;
  TBackupMedium medium;
  try {
    RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the next restore failed: " << error.what();
  }
  EXPECT_EQ(LiveState(), "new");
  TWorkstation clerk({Live.string(), "CLERK", ""});
  EXPECT_EQ(clerk.Line(), "attached");
  clerk.End();
  try {
    OpenAsTheProgramDoes(Live);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "open: " << error.what();
  }
}

// A restore tried while a clerk's workstation is in the database is refused
// in words that name the clerk and the workstation, and the workstation
// works on; agreed to, the restore shuts it out and restores, and the
// workstation tells its clerk at the next key and closes the database,
// ending normally when the clerk leaves.
TEST_F(BackupRestoreOnServer, ARestoreNamesTheWorkstationsInTheDatabaseAndShutsThemOutOnlyWhenAgreed) {
  const std::string clerk = "X2CLERK" + std::to_string(getpid());
  const std::string password = "Cl" + std::to_string(getpid());
  db::ServerUsers accounts(Server->login);
  accounts.Add({clerk, password, "Test", "", "Clerk", false}, Server->host);
  struct TDeleteAccount {
    db::ServerUsers& Accounts;
    std::string Name;
    std::string Host;
    ~TDeleteAccount() {
      try {
        Accounts.Delete(Name, Host);
      } catch (const std::exception&) {
      }
    }
  } deleteAccount{accounts, clerk, Server->host};
  OnLive("grant select on TAXBILLS to " + clerk);
  TWorkstation workstation({Name(Live), clerk, password});
  ASSERT_EQ(workstation.Line(), "attached");
  EXPECT_EQ(OtherProgramsIn(Name(Live), Server->login), 1) << "Backup Data counts the workstation";
  TNoDisks noDisks;
  TBackupMedium medium;

  try {
    RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, Settings());
    ADD_FAILURE() << "restored over a workstation in the database";
  } catch (const TQorBackupRestoreException& error) {
    const std::string said = error.what();
    EXPECT_NE(said.find("Other users are in the database 'COUNTY': " + clerk + " at "), std::string::npos) << said;
    EXPECT_NE(said.find("workstation_run, process "), std::string::npos) << said;
    EXPECT_NE(said.find("All other users must be out of the database before it is restored.  Nothing was restored."),
              std::string::npos)
        << said;
  }
  EXPECT_EQ(LiveState(), "old");
  EXPECT_EQ(AliasPath(), Live.string());
  workstation.Key();
  EXPECT_EQ(workstation.Line(), "read " + std::to_string(Bills)) << "the workstation works on";

  std::vector<std::string> questions;
  TRestoreDataSettings agreed = Settings();
  agreed.ConfirmShutOut = [&questions](const std::string& question) {
    questions.push_back(question);
    return true;
  };
  RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, agreed);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find(clerk + " at "), std::string::npos) << questions[0];
  EXPECT_NE(questions[0].find("shut them out now and restore?"), std::string::npos) << questions[0];
  EXPECT_EQ(LiveState(), "new");
  EXPECT_EQ(AliasPath(), Restored.string());

  workstation.Key();
  EXPECT_EQ(workstation.Line().rfind("told: The connection to the database was lost", 0), 0u);
  EXPECT_EQ(workstation.Line(), "closed");
  const int status = workstation.End();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the workstation ended with status " << status;
}

// A database without the restore gate (never opened by this version), whose
// workstation the administrator agrees to shut out, lets nobody back in
// while the backup is restored: no clerk works on in the old database, to
// be thrown out again, unasked, once the aliases move.
TEST_F(BackupRestoreOnServer, AForcedRestoreOfADatabaseWithoutTheGateKeepsTheClerksOutUntilItEnds) {
  const std::string clerk = "X2GATELESS" + std::to_string(getpid());
  const std::string password = "Cg" + std::to_string(getpid());
  db::ServerUsers accounts(Server->login);
  accounts.Add({clerk, password, "Test", "", "Clerk", false}, Server->host);
  struct TDeleteAccount {
    db::ServerUsers& Accounts;
    std::string Name;
    std::string Host;
    ~TDeleteAccount() {
      try {
        Accounts.Delete(Name, Host);
      } catch (const std::exception&) {
      }
    }
  } deleteAccount{accounts, clerk, Server->host};
  OnLive("grant select on TAXBILLS to " + clerk);
  // What a database never opened by this version lacks: a gate to hold.
  OnLive("delete from SY_RESTORE_GATE");
  TWorkstation workstation({Name(Live), clerk, password});
  ASSERT_EQ(workstation.Line(), "attached");

  using Clock = std::chrono::steady_clock;
  std::mutex mutex;
  std::optional<Clock::time_point> answered;
  std::vector<Clock::time_point> admitted;
  std::atomic<bool> done{false};
  std::thread poller([&] {
    while (!done) {
      try {
        Server->Connect(Live.string(), clerk, password);
        std::lock_guard lock(mutex);
        admitted.push_back(Clock::now());
      } catch (const db::EDatabaseError&) {
        // Shut out.
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  TRestoreDataSettings agreed = Settings();
  agreed.ConfirmShutOut = [&](const std::string&) {
    std::lock_guard lock(mutex);
    answered = Clock::now();
    return true;
  };
  TNoDisks noDisks;
  TBackupMedium medium;
  try {
    RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, agreed);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the restore failed: " << error.what();
  }
  done = true;
  poller.join();
  ASSERT_TRUE(answered.has_value()) << "the workstation was in the database when the restore began";
  // The shutdown follows the answer at once; a second is room enough.
  const auto inside = std::count_if(admitted.begin(), admitted.end(),
                                    [&](Clock::time_point at) { return at > *answered + std::chrono::seconds(1); });
  EXPECT_EQ(inside, 0) << "a clerk logged in to the old database while it was being replaced";
  EXPECT_EQ(AliasPath(), Restored.string());
  EXPECT_EQ(LiveState(), "new");

  workstation.Key();
  EXPECT_EQ(workstation.Line().rfind("told: The connection to the database was lost", 0), 0u);
  EXPECT_EQ(workstation.Line(), "closed");
  workstation.End();
}

// A forced restore of a database without the gate, killed while the
// database is shut down for it, leaves it so; the next restore takes it
// as it is, restores, and the database is on line to clerks again.
TEST_F(BackupRestoreOnServer, AKilledForcedRestoreOfADatabaseWithoutTheGateIsRestoredOnLineByTheNextRestore) {
  const std::string clerk = "X2KILLED" + std::to_string(getpid());
  const std::string password = "Ck" + std::to_string(getpid());
  db::ServerUsers accounts(Server->login);
  accounts.Add({clerk, password, "Test", "", "Clerk", false}, Server->host);
  struct TDeleteAccount {
    db::ServerUsers& Accounts;
    std::string Name;
    std::string Host;
    ~TDeleteAccount() {
      try {
        Accounts.Delete(Name, Host);
      } catch (const std::exception&) {
      }
    }
  } deleteAccount{accounts, clerk, Server->host};
  OnLive("grant select on TAXBILLS to " + clerk);
  OnLive("delete from SY_RESTORE_GATE");
  std::optional<TWorkstation> workstation(std::vector<std::string>{Name(Live), clerk, password});
  ASSERT_EQ(workstation->Line(), "attached");
  const auto size = [](const fs::path& file) {
    std::error_code error;
    const uintmax_t bytes = fs::file_size(file, error);
    return error ? uintmax_t{0} : bytes;
  };
  const ScopedEnvironment agree("RUN_AGREE", "1");
  const TChildRun run = RunOnServer({"restore", Container.string(), Name(Data)}, [&] { return size(Restored) > 0; });
  ASSERT_TRUE(run.Killed) << run.Message;
  ASSERT_TRUE(ServerDoneWith(Restored));
  workstation->End();
  workstation.reset();

  TNoDisks noDisks;
  TBackupMedium medium;
  try {
    RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, Settings());
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the next restore failed: " << error.what();
  }
  EXPECT_EQ(AliasPath(), Restored.string());
  EXPECT_EQ(LiveState(), "new");
  try {
    Server->Connect(AliasPath(), clerk, password);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "a clerk after the next restore: " << error.what();
  }
  try {
    OpenAsTheProgramDoes();
  } catch (const std::exception& error) {
    ADD_FAILURE() << "open: " << error.what();
  }
}

// The values of a database's generators by name.
std::map<std::string, int64_t> Generators(db::Database& database) {
  std::map<std::string, int64_t> values;
  db::Transaction transaction(database);
  transaction.Start();
  std::vector<std::string> names;
  {
    db::Statement query(database,
                        "select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0",
                        &transaction);
    for (query.Execute(); !query.Eof(); query.Next()) names.push_back(query.Fields(0).AsString());
  }
  for (const std::string& name : names) {
    db::Statement value(database, "select gen_id(\"" + name + "\", 0) from RDB$DATABASE", &transaction);
    value.Execute();
    values[name] = value.Fields(0).AsInt64();
  }
  transaction.Commit();
  return values;
}

// Keys handed out since the backup (e-payment batch numbers) and a later
// rights mark, which holds an attachment, not a number.
void HandOutKeys(db::Database& database) {
  RunSql(database,
         "execute block as declare n bigint; begin n = gen_id(JX_EPAYMENTBATCH_ID, 500); "
         "n = gen_id(SY_ATH_RIGHTS_TAKEN_MARK, 100000); end");
}

// Every generator of the restored database goes on from the kept one's,
// but the rights mark, which stays the backup's.
void ExpectKeysCarried(db::Database& restored, db::Database& kept) {
  const std::map<std::string, int64_t> after = Generators(restored);
  for (const auto& [name, value] : Generators(kept)) {
    if (name == "SY_ATH_RIGHTS_TAKEN_MARK")
      EXPECT_LT(after.at(name), value) << "the rights mark is no number handed out";
    else
      EXPECT_GE(after.at(name), value) << name;
  }
}

// A clerk posting on this computer's engine while a forced restore of an
// older backup, which he is asked about, shuts him out: refused until it
// ends; nothing he was told posted is lost, no receipt number is given
// twice across the database replaced (kept) and the restored one, whose
// keys go on from the replaced one's; the question named what stays behind.
TEST_F(BackupRestoreFailures, AClerkPostingThroughAForcedRestoreIsRefusedUntilItEndsAndLosesNothing) {
  TNoDisks noDisks;
  TBackupMedium medium;
  TRestoreOutcome outcome;
  const TClerkAcrossRestore seen =
      ClerkAcrossRestore({"-", Live.string(), "SYSDBA", ""}, {}, [&](const TRestoreDataSettings& given) {
        TRestoreDataSettings settings = given;
        settings.AtStep = [this](const std::string& step) {
          if (step != "held") return;
          db::Database replaced;
          db::testing::UseTestDatabase(replaced, Live.string());
          replaced.SetRestoreGateChecked(false);
          replaced.Connect();
          HandOutKeys(replaced);
        };
        outcome =
            RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks, {}, settings);
      });
  EXPECT_EQ(LiveState(), "new");
  ASSERT_EQ(KeptDatabases(), std::set<fs::path>{outcome.KeptDatabase});
  db::Database restored;
  db::testing::UseTestDatabase(restored, Live.string());
  restored.Connect();
  db::Database kept;
  db::testing::UseTestDatabase(kept, outcome.KeptDatabase);
  kept.SetRestoreGateChecked(false);
  kept.Connect();
  ExpectNothingLost(seen, restored, kept, "county", outcome.KeptDatabase);
  ExpectKeysCarried(restored, kept);
}

// The same on the server road, the clerk logging in through the alias
// again and again: refused until the alias names the restored copy. The
// database replaced is kept under its own name until an administrator
// removes it: the next restore, which goes into that name, asks first.
TEST_F(BackupRestoreOnServer, AClerkLoggingInThroughTheAliasDuringAForcedRestoreIsRefusedAndLosesNothing) {
  TNoDisks noDisks;
  TBackupMedium medium;
  TRestoreOutcome outcome;
  const TClerkAcrossRestore seen = ClerkAcrossRestore(
      {Name(Metadata), "COUNTY", Server->login.user, Server->login.password}, Settings(),
      [&](const TRestoreDataSettings& given) {
        TRestoreDataSettings settings = given;
        settings.AtStep = [this](const std::string& step) {
          if (step != "held") return;
          auto replaced = Server->Connect(Live.string(), Server->login.user, Server->login.password, false);
          replaced->SetRestoreGateChecked(false);
          replaced->Connect();
          HandOutKeys(*replaced);
        };
        outcome = RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, settings);
      });
  EXPECT_EQ(AliasPath(), Restored.string());
  EXPECT_EQ(LiveState(), "new");
  EXPECT_EQ(outcome.KeptDatabase, Name(Live));
  ASSERT_EQ(KeptDatabase(), Live);
  auto restored = Server->Connect(AliasPath(), Server->login.user, Server->login.password);
  auto kept = Server->Connect(Live.string(), Server->login.user, Server->login.password, false);
  kept->SetRestoreGateChecked(false);
  kept->Connect();
  ExpectNothingLost(seen, *restored, *kept, "COUNTY", Name(Live));
  ExpectKeysCarried(*restored, *kept);
  restored.reset();
  kept.reset();

  std::vector<std::string> asked;
  TRestoreDataSettings settings = Settings();
  settings.ConfirmDropKept = [&asked](const std::string& question) {
    asked.push_back(question);
    return asked.size() > 1;
  };
  // What the clerk posted after the first restore stays behind too.
  settings.ConfirmLeftBehind = [](const std::string&) { return true; };
  // The question names what the kept database holds that the database in
  // use does not: what the first restore left behind there.
  ASSERT_EQ(seen.LeftBehind.size(), 1u);
  const std::string leftBehind = seen.LeftBehind.front().substr(0, seen.LeftBehind.front().find(" were posted"));
  const std::string question = "The database that an earlier restore of 'COUNTY' replaced is kept as " + Name(Live) +
                               ", which holds " + leftBehind +
                               " posted after its backup was made, not in the database in use.  This restore "
                               "removes it once the restored database is in place (until then it stays as it is): "
                               "remove the kept database and restore?";
  try {
    RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, settings);
    ADD_FAILURE() << "restored with the kept database's removal unasked";
  } catch (const TQorBackupRestoreException& error) {
    EXPECT_EQ(std::string(error.what())
                  .rfind("The database that an earlier restore of 'COUNTY' replaced is kept as " + Name(Live) + ".", 0),
              0u)
        << error.what();
  }
  EXPECT_EQ(KeptDatabase(), Live) << "answered no, the kept database stays";
  EXPECT_EQ(AliasPath(), Restored.string());
  const TRestoreOutcome again =
      RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, settings);
  EXPECT_EQ(asked, (std::vector<std::string>{question, question}));
  // Into the third name, the kept database removed only once the restored
  // one stood there, named by the alias.
  EXPECT_EQ(AliasPath(), Third.string());
  EXPECT_EQ(KeptDatabases(), std::vector<fs::path>{Restored});
  EXPECT_FALSE(fs::exists(Live));
  EXPECT_EQ(LiveState(), "new");
  const std::string words = RestoreDataClosingWords(again);
  EXPECT_TRUE(words.starts_with("The restore for the selected data is done.  The database 'COUNTY' is the restored " +
                                Name(Third) + ".  The database it replaced is kept as " + Name(Restored)))
      << words;
  EXPECT_TRUE(words.ends_with("  The database an earlier restore kept as " + Name(Live) + " was removed, as agreed."))
      << words;
}

// Every road of a restore on the server while an earlier restore's kept
// database holds the database's other name, a clerk posting through the
// alias throughout: a restore that fails (a backup of another kind of
// database, one no engine restores) or is killed after any of its steps
// leaves the kept database as it was, and every receipt the clerk was told
// posted is in the database the alias names or in a kept one; a failure
// says the kept database is as it was. Only a restore that succeeds removes
// it, once the restored database stands where the alias opens.
TEST_F(BackupRestoreOnServer, AKeptDatabaseGoesOnlyWithARestoreThatSucceeded) {
  TNoDisks noDisks;
  TBackupMedium medium;
  std::vector<std::string> lines;
  {
    TClerk clerk({Name(Metadata), "COUNTY", Server->login.user, Server->login.password});
    clerk.WaitForPostings(0, 3);
    TRestoreDataSettings agreed = Settings();
    agreed.ConfirmShutOut = [](const std::string&) { return true; };
    agreed.ConfirmLeftBehind = agreed.ConfirmShutOut;
    RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, agreed);
    clerk.WaitForPostings(clerk.Said(), 3);
    lines = clerk.Stop();
  }
  ASSERT_EQ(AliasPath(), Restored.string());
  ASSERT_EQ(KeptDatabase(), Live);
  const fs::path keptCopy = fs::path(Root.Path()) / "kept-copy.fdb";
  const fs::path namedCopy = fs::path(Root.Path()) / "named-copy.fdb";
  fs::copy_file(Live, keptCopy);
  fs::copy_file(Restored, namedCopy);
  const auto [otherKind, noBackup] = RefusedBackups(Root.Path());
  const fs::path held = fs::path(Root.Path()) / "held";
  struct TCase {
    std::string Name;
    fs::path Backup;
    // The step the run is killed at; empty: it runs to its end.
    std::string KillAt;
    std::string Words;
  };
  const std::string asWas = "  The kept database " + Name(Live) + " was not removed; it is as it was.";
  std::vector<TCase> cases{
      {"another kind of database", otherKind, "", asWas},
      {"a backup no engine restores", noBackup, "", asWas},
  };
  for (const char* step : RestoreSteps)
    if (std::string(step) != "kept") cases.push_back({std::string("killed at ") + step, Container, step, ""});
  cases.push_back({"restored whole", Container, "", ""});
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    for (const fs::path& file : {Live, Restored, Third}) fs::remove(file);
    fs::copy_file(keptCopy, Live);
    fs::copy_file(namedCopy, Restored);
    for (const fs::path& file : {Live, Restored}) fs::permissions(file, fs::perms(0640));
    OnMetadata("update DB_ALIASES set ALIAS_PATH = '" + Restored.string() + "'");
    fs::remove(held);
    TClerk clerk({Name(Metadata), "COUNTY", Server->login.user, Server->login.password});
    clerk.WaitForPostings(0, 3);
    TChildRun run;
    {
      const ScopedEnvironment agree("RUN_AGREE", "1");
      const ScopedEnvironment mark("RUN_HOLD_MARK", held.string());
      const ScopedEnvironment at("RUN_HOLD_AT", test.KillAt.empty() ? std::string("none") : test.KillAt);
      run = RunOnServer({"restore", test.Backup.string(), Name(Data)},
                        test.KillAt.empty() ? TKillWhen{} : TKillWhen([&] { return fs::exists(held); }));
    }
    const bool whole = test.Backup == Container && test.KillAt.empty();
    if (!test.KillAt.empty()) EXPECT_TRUE(run.Killed) << "the run ended before its kill: " << run.Message;
    if (test.KillAt.empty()) EXPECT_EQ(run.Succeeded, whole) << run.Message;
    if (!test.Words.empty()) EXPECT_NE(run.Message.find(test.Words), std::string::npos) << run.Message;
    // The kept databases refuse every open; the restore's own copy opens
    // once the server is done with it.
    EXPECT_TRUE(ServerDoneWith(Third));
    clerk.WaitForPostings(clerk.Said(), 3);
    std::vector<std::string> told = lines;
    const std::vector<std::string> now = clerk.Stop();
    told.insert(told.end(), now.begin(), now.end());
    // The kept database is there unless the restore succeeded.
    const std::vector<fs::path> kept = KeptDatabases();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), Live), whole ? 0 : 1);
    if (whole) EXPECT_EQ(AliasPath(), Third.string());
    EXPECT_EQ(LiveState(), "new") << "the database the alias names opens whole";
    // Every receipt told posted is in the database the alias names or a kept
    // one; after a restore that succeeded, not those of the database whose
    // removal the administrator agreed to.
    auto named = Server->Connect(AliasPath(), Server->login.user, Server->login.password);
    std::map<int64_t, int> found = ClerkReceiptsOf(*named);
    for (const fs::path& file : kept) {
      auto database = Server->Connect(file.string(), Server->login.user, Server->login.password, false);
      database->SetRestoreGateChecked(false);
      database->Connect();
      found.merge(ClerkReceiptsOf(*database));
    }
    std::set<int64_t> removed;
    if (whole) {
      auto copy = Server->Connect(keptCopy.string(), Server->login.user, Server->login.password, false);
      copy->SetRestoreGateChecked(false);
      copy->Connect();
      for (const auto& [token, number] : ClerkReceiptsOf(*copy)) removed.insert(token);
    }
    for (const TToldPosted& receipt : ToldPosted(told))
      if (!found.count(receipt.Token) && !removed.count(receipt.Token))
        ADD_FAILURE() << "told posted, found nowhere: " << receipt.Token << " " << receipt.Number;
  }
}

// A restore's run that hangs or is stopped while it holds the database: an
// attachment of its own with the gate's row changed and uncommitted, and the
// gate's holder row written as Holder sets it, committed. Let go when it goes.
class THungRestore {
 public:
  THungRestore(std::unique_ptr<db::Database> database, const std::string& holder) : database_(std::move(database)) {
    database_->SetRestoreGateChecked(false);
    database_->Connect();
    RunSql(*database_, "update SY_RESTORE_GATE_HOLDER set " + holder + " where GATE_ID = 1");
    hold_ = std::make_unique<db::Transaction>(*database_);
    hold_->Start();
    db::Statement take(*database_, "update SY_RESTORE_GATE set HOLDER = current_connection where GATE_ID = 1",
                       hold_.get());
    take.Execute();
    take.Close();
  }
  ~THungRestore() { hold_->Rollback(); }
  THungRestore(const THungRestore&) = delete;
  THungRestore& operator=(const THungRestore&) = delete;

  std::string Attachment() const { return AttachmentOf(*database_); }

  static std::string AttachmentOf(db::Database& database) {
    db::Transaction transaction(database);
    transaction.Start();
    db::Statement query(database, "select current_connection from RDB$DATABASE", &transaction);
    query.Execute();
    const std::string id = std::to_string(query.Fields(0).AsInt64());
    query.Close();
    transaction.Commit();
    return id;
  }

 private:
  std::unique_ptr<db::Database> database_;
  std::unique_ptr<db::Transaction> hold_;
};

// What an open of Database (not yet connected) is told: "opened", or the
// gate's words with the time of "since" as T.
std::string OpenTold(db::Database& database) {
  try {
    database.Connect();
    database.Disconnect();
    return "opened";
  } catch (const db::EDatabaseError& error) {
    if (!error.IsException("E_RESTORE_UNDER_WAY")) return std::string("not the gate's words: ") + error.what();
    return std::regex_replace(std::string(error.what()),
                              std::regex("since [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"), "since T");
  }
}

// What a run is told, without the detail and with the time of "since" as
// T; "done" when it ran.
std::string RunTold(const std::function<void()>& run) {
  try {
    run();
    return "done";
  } catch (const std::exception& error) {
    const std::string said = error.what();
    return std::regex_replace(said.substr(0, said.find('\r')),
                              std::regex("since [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"), "since T");
  }
}

std::string HostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

std::string UnderWay(const std::string& named) {
  return "A restore of this database is under way" + named + "; log in again once it is done.";
}

// What is written of a hung restore and what the words name of it (the
// attachment as A).
struct THolderCase {
  std::string Name;
  std::string Holder;
  std::string Named;
};

const std::vector<THolderCase> HolderCases{
    {"all known",
     "ATTACHMENTID = current_connection, WORKSTATION = 'COUNTER9', HOLDERUSER = current_user, PROCESSID = 4242, "
     "HELDSINCE = current_timestamp",
     " (workstation COUNTER9, user SYSDBA, process 4242, attachment A, since T)"},
    {"workstation and process unknown",
     "ATTACHMENTID = current_connection, WORKSTATION = null, HOLDERUSER = current_user, PROCESSID = null, "
     "HELDSINCE = current_timestamp",
     " (user SYSDBA, attachment A, since T)"},
    {"nothing known", "ATTACHMENTID = null, WORKSTATION = '', HOLDERUSER = null, PROCESSID = null, HELDSINCE = null",
     ""},
};

std::string WithAttachment(std::string text, const std::string& attachment) {
  const size_t at = text.find("attachment A");
  if (at != std::string::npos) text.replace(at + 11, 1, attachment);
  return text;
}

// A restore that hangs while it holds the database keeps everyone out and
// names what is known of it; a backup is refused in those words, another
// restore as another restore; once it ends the database opens. A file a
// restore replaced sends whoever still reaches it to the alias, naming no
// holder. A real restore names its own run.
TEST_F(BackupRestoreFailures, AHungRestoreIsNamedToEveryoneItKeepsOut) {
  const auto connection = [](const fs::path& file) {
    auto database = std::make_unique<db::Database>();
    db::testing::UseTestDatabase(*database, file.string());
    return database;
  };
  TNoDisks noDisks;
  TBackupMedium medium;
  const fs::path otherBackup = Backups / "other.bck";
  for (const THolderCase& held : HolderCases) {
    SCOPED_TRACE(held.Name);
    THungRestore hung(connection(Live), held.Holder);
    const std::string words = UnderWay(WithAttachment(held.Named, hung.Attachment()));
    EXPECT_EQ(OpenTold(*connection(Live)), words);
    EXPECT_EQ(RunTold([&] { BackupData(Live.string(), otherBackup.string(), db::ServiceLogin{}, medium, noDisks); }),
              words);
    EXPECT_FALSE(fs::exists(otherBackup));
    EXPECT_EQ(
        RunTold([&] { RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks); }),
        "Another restore of the database is under way" + WithAttachment(held.Named, hung.Attachment()) +
            ".  Nothing was restored; restore again once it is done.");
  }
  EXPECT_EQ(OpenTold(*connection(Live)), "opened") << "the hung restore ended";
  EXPECT_EQ(LiveState(), "old");

  // The file a restore replaced, reached by an engine that had it open.
  {
    auto replaced = connection(OldCopy);
    replaced->SetRestoreGateChecked(false);
    replaced->Connect();
    RunSql(*replaced,
           "update SY_RESTORE_GATE_HOLDER set WORKSTATION = 'COUNTER9', PROCESSID = 4242, ALIASNAME = 'COUNTY'");
    RunSql(*replaced, "update SY_RESTORE_GATE set HOLDER = -1");
  }
  EXPECT_EQ(OpenTold(*connection(OldCopy)),
            "A restore has put another database in the place of this one; log in again through its alias COUNTY.");
  {
    auto replaced = connection(OldCopy);
    replaced->SetRestoreGateChecked(false);
    replaced->Connect();
    RunSql(*replaced, "update SY_RESTORE_GATE_HOLDER set ALIASNAME = null");
  }
  EXPECT_EQ(OpenTold(*connection(OldCopy)),
            "A restore has put another database in the place of this one; log in again through its alias.");

  // A restore names its own run while it holds the database.
  std::string told;
  std::string attachment;
  TRestoreDataSettings settings;
  settings.BeforeReplace = [&](db::Database& replaced) {
    attachment = THungRestore::AttachmentOf(replaced);
    told = OpenTold(*connection(Live));
  };
  RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks, {}, settings);
  EXPECT_EQ(told, UnderWay(" (workstation " + HostName() + ", user SYSDBA, process " + std::to_string(getpid()) +
                           ", attachment " + attachment + ", since T)"));
  EXPECT_EQ(LiveState(), "new");
  EXPECT_EQ(OpenTold(*connection(Live)), "opened");
}

// The same on the server road; and a clerk who logs in by the path of a
// database a restore replaced, whose file the run could not drop, is sent
// to the alias by its name.
TEST_F(BackupRestoreOnServer, AHungRestoreIsNamedToEveryoneItKeepsOutAndTheReplacedFileSendsToTheAlias) {
  const auto connection = [&](const fs::path& file) {
    return Server->Connect(file.string(), Server->login.user, Server->login.password, false);
  };
  TNoDisks noDisks;
  TBackupMedium medium;
  const fs::path otherBackup = Backups / "other.bck";
  {
    const THolderCase& held = HolderCases.front();
    THungRestore hung(connection(Live), held.Holder);
    const std::string words = UnderWay(WithAttachment(held.Named, hung.Attachment()));
    EXPECT_EQ(OpenTold(*connection(Live)), words);
    EXPECT_EQ(RunTold([&] { BackupData(Name(Live), otherBackup.string(), Server->login, medium, noDisks); }), words);
    EXPECT_FALSE(fs::exists(otherBackup));
    EXPECT_EQ(RunTold([&] {
                RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, Settings());
              }),
              "Another restore of the database is under way" + WithAttachment(held.Named, hung.Attachment()) +
                  ".  Nothing was restored; restore again once it is done.");
  }
  EXPECT_EQ(OpenTold(*connection(Live)), "opened") << "the hung restore ended";
  EXPECT_EQ(LiveState(), "old");

  std::string told;
  std::string attachment;
  std::unique_ptr<db::Database> stillIn;
  TRestoreDataSettings settings = Settings();
  settings.BeforeReplace = [&](db::Database& replaced) {
    attachment = THungRestore::AttachmentOf(replaced);
    told = OpenTold(*connection(Live));
    // A program that keeps the old file open, so that it is not dropped.
    stillIn = connection(Live);
    stillIn->SetRestoreGateChecked(false);
    stillIn->Connect();
  };
  RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, settings);
  EXPECT_EQ(told, UnderWay(" (workstation " + HostName() + ", user " + Server->login.user + ", process " +
                           std::to_string(getpid()) + ", attachment " + attachment + ", since T)"));
  EXPECT_EQ(AliasPath(), Restored.string());
  EXPECT_EQ(LiveState(), "new");
  ASSERT_TRUE(fs::exists(Live)) << "the old file is held open";
  EXPECT_EQ(OpenTold(*connection(Live)),
            "A restore has put another database in the place of this one; log in again through its alias COUNTY.");
  stillIn.reset();
}

// The last receipt number a clerk would be given in Database, read and given
// back.
int64_t NextReceiptNumber(db::Database& database) {
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement draw(database, "execute procedure TAX_RULES.NEXT_RECEIPT_NUMBER", &transaction);
  draw.Execute();
  const int64_t number = draw.Fields(0).AsInt64();
  draw.Close();
  transaction.Rollback();
  return number;
}

// The words of a database a restore replaced and keeps, to whoever still
// opens it: sent to the alias, the restore's mark pending or for good.
const std::string KeptPending =
    "A restore of this database stopped while it put another database in its place; log in again through its alias";
const std::string KeptForGood =
    "A restore has put another database in the place of this one; log in again through "
    "its alias";

// A kill of a restore with a clerk posting: at a step of the run (held there
// until killed), or, without one, once KillWhen answers true; and whether
// the restored database then stands in the place of the old one, which is
// kept (pending or for good).
struct TKillCase {
  std::string Step;
  TKillWhen KillWhen;
  bool Moved = false;
  std::string KeptWords;
};

// The table holds every step of the run but those left out.
void ExpectEveryStep(const std::vector<TKillCase>& cases, const std::set<std::string>& leftOut) {
  std::set<std::string> steps;
  for (const char* step : RestoreSteps)
    if (!leftOut.count(step)) steps.insert(step);
  std::set<std::string> killed;
  for (const TKillCase& kill : cases)
    if (!kill.Step.empty()) killed.insert(kill.Step);
  EXPECT_EQ(killed, steps);
}

// Every moment of a restore on this computer's engine, killed there with a
// clerk posting throughout by the database's path: once the clerk is back,
// every receipt he was told posted is in the database the path names or in
// the one the restore replaced and keeps, which sends whoever opens it to
// the alias; no receipt number went to two receipts; the next open leaves
// nothing else behind.
TEST_F(BackupRestoreFailures, EveryKillOfARestoreLeavesEveryReceiptToldPostedWhereItCanBeFound) {
  // The clerk and the run share one lock folder: they open the same files.
  const fs::path lock = fs::path(Root.Path()) / "clerk-lock";
  fs::create_directories(lock);
  const fs::path held = fs::path(Root.Path()) / "held";
  const uintmax_t databaseSize = fs::file_size(OldCopy);
  const std::vector<TKillCase> cases{
      {"held", {}},
      {"", [&] { return StagedFile(Data, ".fdb").value_or(0) > databaseSize / 3; }},
      {"restored", {}},
      {"carried", {}},
      {"marked", {}},
      {"kept", {}},
      {"moved", {}, true, KeptPending + "."},
      {"replaced", {}, true, KeptForGood + "."},
  };
  ExpectEveryStep(cases, {});
  for (const TKillCase& kill : cases) {
    SCOPED_TRACE(kill.Step.empty() ? std::string("restoring on trial") : kill.Step);
    for (const fs::path& kept : KeptDatabases()) fs::remove(kept);
    fs::remove(Live);
    fs::copy_file(OldCopy, Live);
    fs::remove(held);
    TClerk clerk({"-", Live.string(), "SYSDBA", ""}, {{"FIREBIRD_LOCK", lock.string()}});
    clerk.WaitForPostings(0, 3);
    TChildRun run;
    {
      const ScopedEnvironment agree("RUN_AGREE", "1");
      const ScopedEnvironment mark("RUN_HOLD_MARK", held.string());
      const ScopedEnvironment at("RUN_HOLD_AT", kill.Step.empty() ? std::string("none") : kill.Step);
      run = RunChild(lock, {"restore", Container.string(), Data.string()},
                     kill.KillWhen ? kill.KillWhen : TKillWhen([&] { return fs::exists(held); }), false);
    }
    EXPECT_TRUE(run.Killed) << "the run ended before its kill: " << run.Message;
    // No kept database's name is a second name of the database in use.
    for (const auto& entry : fs::directory_iterator(Data))
      if (entry.path().filename().string().starts_with("county-replaced-"))
        EXPECT_NE(db::DatabaseFileIdentity(entry.path().string()), db::DatabaseFileIdentity(Live.string()))
            << entry.path();
    clerk.WaitForPostings(clerk.Said(), 3);
    const std::vector<std::string> lines = clerk.Stop();
    EXPECT_EQ(LiveState(), kill.Moved ? "new" : "old");
    const std::set<fs::path> kept = KeptDatabases();
    ASSERT_EQ(kept.size(), kill.Moved ? 1u : 0u);
    db::Database named;
    db::testing::UseTestDatabase(named, Live.string());
    named.Connect();
    std::optional<db::Database> keptDatabase;
    if (kill.Moved) {
      db::Database refused;
      db::testing::UseTestDatabase(refused, kept.begin()->string());
      EXPECT_EQ(OpenTold(refused), kill.KeptWords);
      keptDatabase.emplace();
      db::testing::UseTestDatabase(*keptDatabase, kept.begin()->string());
      keptDatabase->SetRestoreGateChecked(false);
      keptDatabase->Connect();
    }
    ExpectEveryReceiptKept(lines, named, keptDatabase ? &*keptDatabase : nullptr);
    named.Disconnect();
    keptDatabase.reset();
    OpenAsTheProgramDoes(Live);
    EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
  }
  fs::remove_all(lock);
}

// Two restores of one database at once: while the first holds it, the
// second is refused at once in words naming the first's run (workstation,
// user, process, since when), restores nothing and takes no road without
// the gate; the first then ends whole.
TEST_F(BackupRestoreFailures, ASecondRestoreWhileOneRunsIsRefusedNamingTheFirst) {
  const fs::path lock = fs::path(Root.Path()) / "shared-lock";
  const fs::path held = fs::path(Root.Path()) / "held";
  const fs::path goOn = fs::path(Root.Path()) / "go-on";
  std::optional<ScopedEnvironment> agree(std::in_place, "RUN_AGREE", "1");
  std::optional<ScopedEnvironment> mark(std::in_place, "RUN_HOLD_MARK", held.string());
  std::optional<ScopedEnvironment> at(std::in_place, "RUN_HOLD_AT", "held");
  std::optional<ScopedEnvironment> wait(std::in_place, "RUN_GO_ON", goOn.string());
  TChildRun first;
  std::thread running([&] { first = RunChild(lock, {"restore", Container.string(), Data.string()}, {}, false); });
  for (int tries = 0; tries < 600 && !fs::exists(held); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(fs::exists(held)) << "the first restore never held the database";
  for (auto* variable : {&mark, &at, &wait}) variable->reset();
  const TChildRun second = RunChild(lock, {"restore", Container.string(), Data.string()}, {}, false);
  std::ofstream{goOn} << "go on\n";
  running.join();
  fs::remove_all(lock);
  EXPECT_FALSE(second.Succeeded);
  const std::string refused =
      std::regex_replace(second.Message.substr(0, second.Message.find('\r')),
                         std::regex("attachment [0-9]+, since [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}"),
                         "attachment A, since T");
  EXPECT_TRUE(refused.starts_with("Another restore of the database is under way (workstation " + HostName() +
                                  ", user SYSDBA, process "))
      << second.Message;
  EXPECT_NE(refused.find(", attachment A, since T).  Nothing was restored; restore again once it is done."),
            std::string::npos)
      << second.Message;
  EXPECT_TRUE(first.Succeeded) << first.Message;
  EXPECT_EQ(LiveState(), "new");
  EXPECT_EQ(KeptDatabases().size(), 1u);
}

// The same on the server road, the clerk logging in through the alias: the
// database the alias names, or the one the restore replaced and keeps
// under its own name, has every receipt he was told posted.
TEST_F(BackupRestoreOnServer, EveryKillOfARestoreLeavesEveryReceiptToldPostedWhereItCanBeFound) {
  const fs::path held = fs::path(Root.Path()) / "held";
  const uintmax_t databaseSize = fs::file_size(OldCopy);
  const auto size = [](const fs::path& file) {
    std::error_code error;
    const uintmax_t bytes = fs::file_size(file, error);
    return error ? uintmax_t{0} : bytes;
  };
  const std::vector<TKillCase> cases{
      {"held", {}},
      {"", [&] { return size(Restored) > databaseSize / 3; }},
      {"restored", {}},
      {"carried", {}},
      {"marked", {}},
      {"moved", {}, true, KeptPending + " COUNTY."},
      {"replaced", {}, true, KeptForGood + " COUNTY."},
  };
  // A server's file keeps its name.
  ExpectEveryStep(cases, {"kept"});
  for (const TKillCase& kill : cases) {
    SCOPED_TRACE(kill.Step.empty() ? std::string("restoring on the server") : kill.Step);
    for (const fs::path& file : {Live, Restored}) fs::remove(file);
    fs::copy_file(OldCopy, Live);
    fs::permissions(Live, fs::perms(0640));
    OnMetadata("update DB_ALIASES set ALIAS_PATH = '" + Live.string() + "'");
    fs::remove(held);
    TClerk clerk({Name(Metadata), "COUNTY", Server->login.user, Server->login.password});
    clerk.WaitForPostings(0, 3);
    TChildRun run;
    {
      const ScopedEnvironment agree("RUN_AGREE", "1");
      const ScopedEnvironment mark("RUN_HOLD_MARK", held.string());
      const ScopedEnvironment at("RUN_HOLD_AT", kill.Step.empty() ? std::string("none") : kill.Step);
      run = RunOnServer({"restore", Container.string(), Name(Data)},
                        kill.KillWhen ? kill.KillWhen : TKillWhen([&] { return fs::exists(held); }));
    }
    EXPECT_TRUE(run.Killed) << "the run ended before its kill: " << run.Message;
    EXPECT_TRUE(ServerDoneWith(Restored));
    clerk.WaitForPostings(clerk.Said(), 3);
    const std::vector<std::string> lines = clerk.Stop();
    EXPECT_EQ(AliasPath(), (kill.Moved ? Restored : Live).string());
    EXPECT_EQ(LiveState(), kill.Moved ? "new" : "old");
    ASSERT_EQ(KeptDatabase(), kill.Moved ? Live : fs::path());
    auto named = Server->Connect(AliasPath(), Server->login.user, Server->login.password);
    std::unique_ptr<db::Database> kept;
    if (kill.Moved) {
      EXPECT_EQ(OpenTold(*Server->Connect(Live.string(), Server->login.user, Server->login.password, false)),
                kill.KeptWords);
      kept = Server->Connect(Live.string(), Server->login.user, Server->login.password, false);
      kept->SetRestoreGateChecked(false);
      kept->Connect();
    }
    ExpectEveryReceiptKept(lines, *named, kept.get());
    named.reset();
    kept.reset();
    OpenAsTheProgramDoes();
    EXPECT_EQ(LeftBehind(), std::vector<std::string>{});
  }
}

// A database that does not open for the restore is named before the
// restore starts, and the administrator is asked for the last receipt
// number handed out: the restored series goes on after it. Without an
// answer nothing is restored.
TEST_F(BackupRestoreFailures, ARestoreOverADatabaseThatCannotBeReadAsksForTheLastReceiptNumber) {
  TNoDisks noDisks;
  TBackupMedium medium;
  // Damaged where the engine reads first: the header page.
  {
    std::fstream file(Live, std::ios::in | std::ios::out | std::ios::binary);
    const std::string zeros(1024, '\0');
    file.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  struct TCase {
    std::string Name;
    bool Asked;
    std::optional<std::string> Typed;
    int64_t Next;
  };
  const std::vector<TCase> cases{
      {"nobody to ask", false, std::nullopt, 0},
      {"cancelled", true, std::nullopt, 0},
      {"typed as printed", true, "E0004321", 4322},
  };
  for (const TCase& answer : cases) {
    SCOPED_TRACE(answer.Name);
    std::vector<std::string> asked;
    TRestoreDataSettings settings;
    if (answer.Asked)
      settings.AskLastReceiptNumber = [&](const std::string& question) {
        asked.push_back(question);
        return answer.Typed ? ParseReceiptNumber(*answer.Typed) : std::nullopt;
      };
    const std::string told = RunTold([&] {
      RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks, {}, settings);
    });
    if (answer.Asked) {
      ASSERT_EQ(asked.size(), 1u);
      EXPECT_EQ(asked[0].rfind("The receipt numbers the database 'county' has handed out cannot be carried into the "
                               "restored database: it cannot be read (",
                               0),
                0u)
          << asked[0];
      EXPECT_TRUE(
          asked[0].ends_with(").  Without them the restored database would hand out again the numbers given "
                             "since the backup was made.\n\nType the last receipt number handed out (as "
                             "printed, for example E0001103); the restored receipts go on after it."))
          << asked[0];
    }
    if (!answer.Next) {
      EXPECT_EQ(told,
                "The receipt numbers the database 'county' has handed out cannot be carried into the restored "
                "database, and no last receipt number was given.  Nothing was restored.");
      EXPECT_TRUE(LiveState().starts_with("does not open")) << "left as it was";
      continue;
    }
    EXPECT_EQ(told, "done");
    EXPECT_EQ(LiveState(), "new");
    db::Database restored;
    db::testing::UseTestDatabase(restored, Live.string());
    restored.Connect();
    EXPECT_EQ(NextReceiptNumber(restored), answer.Next);
  }
}

// On a server, a database gone while its alias still names it: the
// administrator is asked before the restore starts, and the restored series
// goes on after the number he gives.
TEST_F(BackupRestoreOnServer, ARestoreOfADatabaseGoneWhileItsAliasNamesItAsksForTheLastReceiptNumber) {
  fs::remove(Live);
  TNoDisks noDisks;
  TBackupMedium medium;
  std::vector<std::string> asked;
  TRestoreDataSettings settings = Settings();
  settings.AskLastReceiptNumber = [&asked](const std::string& question) {
    asked.push_back(question);
    return ParseReceiptNumber("1500");
  };
  RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, settings);
  EXPECT_EQ(asked, std::vector<std::string>{"The receipt numbers the database 'COUNTY' has handed out cannot be "
                                            "carried into the restored database: it is not at " +
                                            Name(Live) +
                                            " any more.  Without them the restored database would hand out again "
                                            "the numbers given since the backup was made.\n\nType the last receipt "
                                            "number handed out (as printed, for example E0001103); the restored "
                                            "receipts go on after it."});
  EXPECT_EQ(AliasPath(), Live.string());
  auto restored = Server->Connect(AliasPath(), Server->login.user, Server->login.password);
  EXPECT_EQ(NextReceiptNumber(*restored), 1501);
}

// A second restore that comes in while a first holds the database: the
// first, held at a step until the second waits for it, then goes on to the
// end or, when KilledAt names a step, is killed there.
struct TSecondRestoreCase {
  std::string Name;
  std::string FirstHeldAt;
  std::string KilledAt;
};

// Runs the two restores (Restore the run's words), the second once the
// first is held at its case's step, the first let go once the second is in
// the database (Arrived answers true); answers what the second said.
std::string RunSecondRestore(const TSecondRestoreCase& kase, const fs::path& folder,
                             const std::vector<std::string>& restore, const TProgramProcess::TVariables& variables,
                             const std::function<bool(pid_t)>& arrived) {
  const fs::path held = folder / "held";
  const fs::path again = folder / "held.again";
  const fs::path goOn = folder / "go-on";
  for (const fs::path& file : {held, again, goOn}) fs::remove(file);
  TProgramProcess::TVariables holding = variables;
  holding.insert(holding.end(), {{"RUN_HOLD_MARK", held.string()},
                                 {"RUN_HOLD_AT", kase.FirstHeldAt},
                                 {"RUN_GO_ON", goOn.string()},
                                 {"RUN_HOLD_AGAIN_AT", kase.KilledAt}});
  const auto await = [](const fs::path& file, TProgramProcess& run) {
    for (int tries = 0; tries < 3000 && !fs::exists(file) && !run.Ended(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(fs::exists(file)) << "the first restore never came to its step";
  };
  TProgramProcess first(BACKUP_RESTORE_RUN, restore, holding, true);
  await(held, first);
  TProgramProcess second(BACKUP_RESTORE_RUN, restore, variables, true);
  for (int tries = 0; tries < 1500 && !arrived(second.Pid()) && !second.Ended(); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(second.Ended()) << "the second ended before the first went on";
  std::ofstream{goOn} << "go on\n";
  if (!kase.KilledAt.empty()) {
    await(again, first);
    kill(-first.Pid(), SIGKILL);
  }
  const std::string firstSaid = first.Rest();
  first.Wait();
  if (kase.KilledAt.empty()) {
    EXPECT_EQ(firstSaid, "S");
  }
  const std::string secondSaid = second.Rest();
  second.Wait();
  EXPECT_TRUE(secondSaid == "S" || secondSaid.find("Nothing was restored") != std::string::npos) << secondSaid;
  return secondSaid;
}

// Every receipt the clerk was told posted (Lines) is in Named or in one of
// Kept, and those he was told once both restores ended (from his line
// Ended on) in Named; each of Kept refuses whoever opens it; no receipt
// number went to two receipts across them all, and Named's next is past
// every one of them.
void ExpectNothingLostAcross(const std::vector<std::string>& lines, size_t ended, db::Database& named,
                             const std::vector<std::function<std::unique_ptr<db::Database>(bool)>>& kept) {
  std::map<int, std::set<int64_t>> tokensOf;
  std::set<int64_t> found;
  for (const auto& [token, number] : ClerkReceiptsOf(named)) {
    tokensOf[number].insert(token);
    found.insert(token);
  }
  for (const TToldPosted& receipt : ToldPosted({lines.begin() + static_cast<std::ptrdiff_t>(ended), lines.end()}))
    EXPECT_TRUE(found.count(receipt.Token))
        << "posted once both restores ended, not where the path leads: " << receipt.Number;
  for (const auto& open : kept) {
    const std::string told = OpenTold(*open(true));
    EXPECT_TRUE(told.starts_with(KeptPending) || told.starts_with(KeptForGood)) << told;
    const std::unique_ptr<db::Database> read = open(false);
    for (const auto& [token, number] : ClerkReceiptsOf(*read)) {
      tokensOf[number].insert(token);
      found.insert(token);
    }
  }
  for (const TToldPosted& receipt : ToldPosted(lines))
    EXPECT_TRUE(found.count(receipt.Token)) << "told posted, found in no database: " << receipt.Number;
  for (const auto& [number, tokens] : tokensOf)
    EXPECT_EQ(tokens.size(), 1u) << "the receipt number " << number << " was given to " << tokens.size() << " receipts";
  EXPECT_GT(NextReceiptNumber(named), tokensOf.empty() ? 0 : tokensOf.rbegin()->first);
}

// Whether the process Pid has File open.
bool HasOpen(pid_t pid, const fs::path& file) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code unread;
    if (fs::read_symlink(entry.path(), unread) == file) return true;
  }
  return false;
}

// Two restores of one database at once on this computer's engine, from two
// processes, with a clerk posting by the database's path throughout: the
// second comes in while the first holds the database. Whatever the second
// does (refused in words, or a whole restore after the first), the clerk
// posts in the database the path names once both have ended, and nothing is
// lost or numbered twice across it and the databases the restores keep.
TEST_F(BackupRestoreFailures, TwoRestoresAtOnceLoseNoReceiptAndGiveNoNumberTwice) {
  const fs::path lock = fs::path(Root.Path()) / "clerk-lock";
  const std::vector<TSecondRestoreCase> cases{
      {"the first goes on", "carried", ""},
      {"the first is killed once it moved", "kept", "moved"},
  };
  for (const TSecondRestoreCase& kase : cases) {
    SCOPED_TRACE(kase.Name);
    for (const fs::path& kept : KeptDatabases()) fs::remove(kept);
    fs::remove(Live);
    fs::copy_file(OldCopy, Live);
    fs::create_directories(lock);
    TClerk clerk({"-", Live.string(), "SYSDBA", ""}, {{"FIREBIRD_LOCK", lock.string()}});
    clerk.WaitForPostings(0, 3);
    RunSecondRestore(kase, Root.Path(), {"restore", Container.string(), Data.string()},
                     {{"FIREBIRD_LOCK", lock.string()}, {"RUN_AGREE", "1"}},
                     [this](pid_t pid) { return HasOpen(pid, Live); });
    const size_t ended = clerk.Said();
    clerk.WaitForPostings(ended, 3);
    const std::vector<std::string> lines = clerk.Stop();
    fs::remove_all(lock);
    EXPECT_EQ(LiveState(), "new");
    db::Database named;
    db::testing::UseTestDatabase(named, Live.string());
    named.Connect();
    std::vector<std::function<std::unique_ptr<db::Database>(bool)>> kept;
    for (const fs::path& file : KeptDatabases())
      kept.push_back([file](bool gateChecked) {
        auto database = std::make_unique<db::Database>();
        db::testing::UseTestDatabase(*database, file.string());
        database->SetRestoreGateChecked(gateChecked);
        if (!gateChecked) database->Connect();
        return database;
      });
    EXPECT_EQ(kept.size(), 1u);
    ExpectNothingLostAcross(lines, ended, named, kept);
    named.Disconnect();
  }
}

// The same on the server road, the clerk logging in through the alias: he
// posts in the database the alias names once both have ended, and nothing
// is lost or numbered twice across it and the one a restore keeps.
TEST_F(BackupRestoreOnServer, TwoRestoresAtOnceLoseNoReceiptAndGiveNoNumberTwice) {
  // The second's attachment to the database that waits for the first.
  const auto waiting = [this](pid_t pid) {
    try {
      auto database = Server->Connect(Live.string(), Server->login.user, Server->login.password, false);
      database->SetRestoreGateChecked(false);
      database->Connect();
      db::Transaction transaction(*database);
      transaction.Start();
      db::Statement query(*database,
                          "select count(*) from MON$ATTACHMENTS where MON$REMOTE_PID = " + std::to_string(pid) +
                              " and MON$TIMESTAMP < dateadd(-300 millisecond to current_timestamp)",
                          &transaction);
      query.Execute();
      const bool in = query.Fields(0).AsInteger() > 0;
      query.Close();
      transaction.Commit();
      return in;
    } catch (const db::EDatabaseError&) {
      return false;
    }
  };
  const std::vector<TSecondRestoreCase> cases{
      {"the first goes on", "carried", ""},
      {"the first is killed once it moved", "marked", "moved"},
  };
  for (const TSecondRestoreCase& kase : cases) {
    SCOPED_TRACE(kase.Name);
    ASSERT_TRUE(ServerDoneWith(Restored));
    for (const fs::path& file : {Live, Restored}) fs::remove(file);
    fs::copy_file(OldCopy, Live);
    fs::permissions(Live, fs::perms(0640));
    OnMetadata("update DB_ALIASES set ALIAS_PATH = '" + Live.string() + "'");
    TClerk clerk({Name(Metadata), "COUNTY", Server->login.user, Server->login.password});
    clerk.WaitForPostings(0, 3);
    fs::create_directories(ChildEngineLock);
    RunSecondRestore(kase, Root.Path(), {"restore", Container.string(), Name(Data)},
                     {{"FIREBIRD_LOCK", ChildEngineLock.string()},
                      {"RUN_AGREE", "1"},
                      {"RUN_USER", Server->login.user},
                      {"RUN_PASSWORD", Server->login.password},
                      {"RUN_METADATA", Name(Metadata)}},
                     waiting);
    const size_t ended = clerk.Said();
    clerk.WaitForPostings(ended, 3);
    const std::vector<std::string> lines = clerk.Stop();
    EXPECT_EQ(AliasPath(), Restored.string());
    EXPECT_EQ(LiveState(), "new");
    ASSERT_EQ(KeptDatabase(), Live);
    auto named = Server->Connect(AliasPath(), Server->login.user, Server->login.password);
    ExpectNothingLostAcross(lines, ended, *named, {[this](bool gateChecked) {
                              auto kept =
                                  Server->Connect(Live.string(), Server->login.user, Server->login.password, false);
                              kept->SetRestoreGateChecked(gateChecked);
                              if (!gateChecked) kept->Connect();
                              return kept;
                            }});
  }
}

// A clerk stopped (Ctrl+Z, a debugger) in the middle of a posting, holding
// receipt numbers, when a forced restore of an older backup starts: the
// restore shuts him out and carries the numbers as they stand without his;
// resumed, he is not told that posting was posted, and every receipt he was
// told posted is in the restored database or the kept one, no number given
// twice across the two.
TEST_F(BackupRestoreOnServer, AClerkStoppedInsideAPostingLosesNothingToAForcedRestore) {
  TClerk clerk({Name(Metadata), "COUNTY", Server->login.user, Server->login.password});
  clerk.WaitForPostings(0, 3);
  // Stopped only once the server shows his posting's transaction open.
  const auto posting = [this](pid_t pid) {
    auto database = Server->Connect(Live.string(), Server->login.user, Server->login.password);
    db::Transaction transaction(*database);
    transaction.Start();
    db::Statement query(*database,
                        "select count(*) from MON$TRANSACTIONS t join MON$ATTACHMENTS a on a.MON$ATTACHMENT_ID = "
                        "t.MON$ATTACHMENT_ID where a.MON$REMOTE_PID = " +
                            std::to_string(pid),
                        &transaction);
    query.Execute();
    const bool open = query.Fields(0).AsInteger() > 0;
    query.Close();
    transaction.Commit();
    return open;
  };
  bool inside = false;
  for (int tries = 0; tries < 200 && !inside; ++tries) {
    kill(clerk.Pid(), SIGSTOP);
    inside = posting(clerk.Pid());
    if (!inside) {
      kill(clerk.Pid(), SIGCONT);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }
  ASSERT_TRUE(inside) << "the clerk was never stopped inside a posting";
  const size_t stopped = clerk.Said();
  TNoDisks noDisks;
  TBackupMedium medium;
  TRestoreDataSettings settings = Settings();
  int shutOut = 0;
  settings.ConfirmShutOut = [&shutOut](const std::string&) { return ++shutOut > 0; };
  settings.ConfirmLeftBehind = [](const std::string&) { return true; };
  std::string told = "restored";
  try {
    RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, settings);
  } catch (const std::exception& error) {
    told = error.what();
  }
  kill(clerk.Pid(), SIGCONT);
  EXPECT_EQ(told, "restored");
  EXPECT_EQ(shutOut, 1);
  clerk.WaitForPostings(stopped, 3);
  const std::vector<std::string> lines = clerk.Stop();
  EXPECT_EQ(AliasPath(), Restored.string());
  ASSERT_EQ(KeptDatabase(), Live);
  auto restored = Server->Connect(AliasPath(), Server->login.user, Server->login.password);
  auto kept = Server->Connect(Live.string(), Server->login.user, Server->login.password, false);
  kept->SetRestoreGateChecked(false);
  kept->Connect();
  ExpectEveryReceiptKept(lines, *restored, kept.get());
  int lastKept = 0;
  for (const auto& [token, number] : ClerkReceiptsOf(*kept)) lastKept = std::max(lastKept, number);
  EXPECT_GT(NextReceiptNumber(*restored), lastKept);
}

// Whether the process Pid stops within half a minute.
bool StopsSoon(pid_t pid) {
  for (int tries = 0; tries < 300; ++tries) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    const size_t name = stat.rfind(')');
    if (name != std::string::npos && name + 2 < stat.size() && stat[name + 2] == 'T') return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// The same clerk on this computer's engine, stopped inside a posting when a
// forced restore starts: the run's open of the database is given up behind
// him, and the restore is refused in words naming him, asking for no last
// receipt number (one typed would put the restored database in place with
// him still inside it); resumed, he posts on in the database as it was.
TEST_F(BackupRestoreFailures, AClerkStoppedInsideAPostingRefusesTheRestoreInWordsNamingHim) {
  const fs::path lock = fs::path(Root.Path()) / "clerk-lock";
  fs::create_directories(lock);
  TClerk clerk({"-", Live.string(), "SYSDBA", ""}, {{"FIREBIRD_LOCK", lock.string()}, {"CLERK_STOP_AT", "3"}});
  ASSERT_TRUE(StopsSoon(clerk.Pid())) << "the clerk never stopped inside his posting";
  TChildRun run;
  {
    const ScopedEnvironment agree("RUN_AGREE", "1");
    const ScopedEnvironment typed("RUN_LAST_RECEIPT", "E0009999");
    const ScopedEnvironment wait("RUN_OPEN_WAIT", "3");
    run = RunChild(lock, {"restore", Container.string(), Data.string()}, {}, false);
  }
  kill(clerk.Pid(), SIGCONT);
  EXPECT_FALSE(run.Succeeded) << "restored with the clerk stopped inside";
  EXPECT_FALSE(run.Crashed);
  EXPECT_LT(run.Seconds, RunTimeLimit);
  EXPECT_TRUE(
      run.Message.starts_with("The database 'county' did not open for the restore: another program that "
                              "uses it on this computer (process " +
                              std::to_string(clerk.Pid()) + " (clerk_loop_run) of user "))
      << run.Message;
  EXPECT_NE(run.Message.find("Let the stopped program go on or close it.  Then restore again.  Nothing was restored."),
            std::string::npos)
      << run.Message;
  clerk.WaitForPostings(0, 5);
  const std::vector<std::string> lines = clerk.Stop();
  fs::remove_all(lock);
  EXPECT_EQ(LiveState(), "old");
  EXPECT_EQ(KeptDatabases(), std::set<fs::path>{});
  db::Database named;
  db::testing::UseTestDatabase(named, Live.string());
  named.Connect();
  ExpectEveryReceiptKept(lines, named, nullptr);
  EXPECT_EQ(ClerkReceiptsOf(named).size(), Postings(lines)) << "a posting not told posted was kept";
}

// The administrator's log-in a restore asks for, checked while the same
// clerk is stopped inside a posting: the check's open is given up behind him
// and says so, naming him, instead of calling the log-in no administrator's.
TEST_F(BackupRestoreFailures, AnAdministratorsLogInCheckedBehindAStoppedClerkNamesHim) {
  const fs::path lock = fs::path(Root.Path()) / "clerk-lock";
  fs::create_directories(lock);
  TClerk clerk({"-", Live.string(), "SYSDBA", ""}, {{"FIREBIRD_LOCK", lock.string()}, {"CLERK_STOP_AT", "3"}});
  ASSERT_TRUE(StopsSoon(clerk.Pid())) << "the clerk never stopped inside his posting";
  TChildRun run;
  {
    const ScopedEnvironment wait("RUN_OPEN_WAIT", "3");
    run = RunChild(lock, {"standing", Live.string(), "SYSDBA"}, {}, false);
  }
  kill(clerk.Pid(), SIGCONT);
  EXPECT_FALSE(run.Crashed);
  EXPECT_TRUE(run.Message.starts_with("The database " + Live.string() +
                                      " did not open within 3 seconds: another program that uses it on this "
                                      "computer (process " +
                                      std::to_string(clerk.Pid()) + " (clerk_loop_run) of user "))
      << run.Message;
  clerk.WaitForPostings(0, 5);
  clerk.Stop();
  fs::remove_all(lock);
}

// A last receipt number is taken as printed or as its sequence number, and
// nothing else is taken for one.
TEST(LastReceiptNumber, IsTakenAsPrintedOrAsItsNumber) {
  const std::vector<std::pair<std::string, std::optional<int64_t>>> cases{
      {"E0001103", 1103},      {"1103", 1103},       {" e0001103 ", 1103},   {"R0000000", 0},
      {"", std::nullopt},      {"E", std::nullopt},  {"EE12", std::nullopt}, {"E12x", std::nullopt},
      {"1 103", std::nullopt}, {"-5", std::nullopt},
  };
  for (const auto& [typed, number] : cases) EXPECT_EQ(ParseReceiptNumber(typed), number) << '"' << typed << '"';
}

// Restore Data where the alias that opens the data folder's database of the
// container's name has another name: the database there is one to replace,
// asked as any other; answered no, nothing is replaced.
TEST_F(BackupRestoreOnServer, ADatabaseAnAliasOfAnotherNameOpensIsReplacedOnlyWhenAgreed) {
  OnMetadata("update DB_ALIASES set ALIAS_NAME = 'TAXES' where ALIAS_NAME = 'COUNTY'");
  const TRestoreDataPlace place = RestoreDataPlace(Container.string(), Name(Data), Settings().Metadata);
  EXPECT_EQ(place.Target, Name(Live));
  EXPECT_TRUE(place.Replaces) << "a database an alias opens is there";
  TNoDisks noDisks;
  TBackupMedium medium;
  TRestoreDataSettings settings = Settings();
  settings.ConfirmShutOut = [](const std::string&) { return true; };
  settings.ConfirmLeftBehind = settings.ConfirmShutOut;
  const std::string told = RunTold(
      [&] { RestoreData(Container.string(), Name(Data), false, Server->login, medium, noDisks, {}, settings); });
  OnMetadata("update DB_ALIASES set ALIAS_NAME = 'COUNTY' where ALIAS_NAME = 'TAXES'");
  EXPECT_NE(told, "done") << "replaced without being agreed";
  EXPECT_EQ(AliasPath(), Live.string());
  EXPECT_EQ(LiveState(), "old");
}

// What a restore on this computer killed around its swap leaves beside the
// database, as the next open or run finds it (in a folder whose name has a
// space): a second name of the database in use goes, whether kept or keeping;
// the database a killed run had put aside under its keeping name takes its
// kept name; a kept database, and the names of another database, stay.
TEST(StrayKeptNames, OnlySecondNamesOfTheDatabaseInUseGoAndAPutAsideDatabaseIsKept) {
  db::testing::TempFolder root;
  const fs::path folder = fs::path(root.Path()) / "county data";
  fs::create_directories(folder);
  const fs::path live = folder / "county.fdb";
  std::ofstream(live) << "restored";
  const auto link = [&live](const fs::path& name) { fs::create_hard_link(live, name); };
  const auto file = [](const fs::path& name, const std::string& text) { std::ofstream(name) << text; };
  struct TCase {
    std::string Name;
    fs::path Left;
    std::function<void(const fs::path&)> Make;
    // Where it is after, with its text; empty: gone.
    fs::path After;
    std::string Text;
  };
  const fs::path putAside = folder / "county-replacing-20250101-120000.fdb";
  const std::vector<TCase> cases{
      {"killed before the swap: keeping name of the database in use",
       folder / "county-replacing-20250102-120000.fdb",
       link,
       {},
       ""},
      {"killed after the swap: the database put aside", putAside, [&](const fs::path& name) { file(name, "old"); },
       folder / "county-replaced-20250101-120000.fdb", "old"},
      {"a kept name of the database in use", folder / "county-replaced-20250103-120000.fdb", link, {}, ""},
      {"a kept database", folder / "county-replaced-20241231-120000.fdb",
       [&](const fs::path& name) { file(name, "kept"); }, folder / "county-replaced-20241231-120000.fdb", "kept"},
      {"another database's keeping name", folder / "other-replacing-20250101-120000.fdb",
       [&](const fs::path& name) { file(name, "other"); }, folder / "other-replacing-20250101-120000.fdb", "other"},
  };
  for (const TCase& test : cases) test.Make(test.Left);
  RemoveStrayKeptNames(live.string());
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    if (test.After != test.Left) EXPECT_FALSE(fs::exists(test.Left));
    if (test.After.empty()) continue;
    std::ifstream in(test.After);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, test.Text);
  }
  std::ifstream in(live);
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "restored") << "the database in use is untouched";
}

// A restore on the server while both other names of the database hold
// databases earlier restores replaced and keep (one whose removal was
// agreed could not be removed): refused in words naming both, asked nothing,
// and nothing moves or goes.
TEST_F(BackupRestoreOnServer, TwoKeptDatabasesRefuseARestoreAndBothStay) {
  TNoDisks noDisks;
  TBackupMedium medium;
  TRestoreDataSettings settings = Settings();
  std::vector<std::string> asked;
  settings.ConfirmShutOut = [&asked](const std::string& question) {
    asked.push_back(question);
    return true;
  };
  settings.ConfirmLeftBehind = settings.ConfirmShutOut;
  RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, settings);
  ASSERT_EQ(AliasPath(), Restored.string());
  ASSERT_EQ(KeptDatabase(), Live);
  fs::copy_file(Live, Third);
  fs::permissions(Third, fs::perms(0640));
  ASSERT_EQ(KeptDatabases(), (std::vector<fs::path>{Live, Third}));
  settings.ConfirmDropKept = settings.ConfirmShutOut;
  asked.clear();
  EXPECT_EQ(
      RunTold([&] { RestoreData(Container.string(), Name(Data), true, Server->login, medium, noDisks, {}, settings); }),
      "The databases that earlier restores of 'COUNTY' replaced are kept as " + Name(Live) + " and " + Name(Third) +
          ".  Read what you need from one of them and remove it, then restore again.  Nothing was "
          "restored.");
  EXPECT_EQ(asked, std::vector<std::string>{});
  EXPECT_EQ(AliasPath(), Restored.string());
  EXPECT_EQ(KeptDatabases(), (std::vector<fs::path>{Live, Third}));
  EXPECT_EQ(LiveState(), "new");
}

// The other-users words on this computer when the program that restores
// holds an attachment of its own besides one other program's: no attachment
// is told to be in a process it is not in.
TEST_F(BackupRestoreFailures, TheOtherUsersWordsPutNoAttachmentInAnotherProgramsProcess) {
  Execute("grant select on TAXBILLS to CLERK");
  TWorkstation workstation({Live.string(), "CLERK", ""});
  ASSERT_EQ(workstation.Line(), "attached");
  db::Database mine;
  db::testing::UseTestDatabase(mine, Live.string());
  mine.SetParam("user_name", "MINE");
  mine.Connect();
  TNoDisks noDisks;
  TBackupMedium medium;
  const std::string told =
      RunTold([&] { RestoreData(Container.string(), Data.string(), true, db::ServiceLogin{}, medium, noDisks); });
  mine.Disconnect();
  EXPECT_EQ(told.rfind("Other users are in the database 'county': ", 0), 0u) << told;
  EXPECT_NE(told.find("; the programs in it: workstation_run, process " + std::to_string(workstation.Pid()) + "."),
            std::string::npos)
      << told;
  EXPECT_EQ(told.find("(workstation_run"), std::string::npos) << "no attachment put in a process: " << told;
  EXPECT_EQ(LiveState(), "old");
}

}  // namespace backup_restore_failures
}  // namespace
