/*
 * Runs backups and restores against real databases and checks what remains afterwards: the
 * parcels, the database files, the backup and its recorded entry. A backup is recorded under an
 * alias and a time stamp, and that pair is what a restore looks up. The tests tell the old
 * database from the restored one by rows added after the backup. Refused or failed restores must
 * leave both the rows and the set of files unchanged. Work on threads reports its end through the
 * main dispatcher, which the tests have to run themselves.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <set>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/metadata/archive_threads.h"
#include "foundation/services/metadata/backup_restore.h"
#include "foundation/services/metadata/metadata_services.h"
#include "ground/db/database.h"
#include "ground/db/event_dispatcher.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/date_texts.h"
#include "support/foundation/services/metadata_fixture.h"

namespace {

class ArchiveServiceTest : public MetadataTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, because the defaults are set on what it prepares.
    MetadataTest::SetUp();
    AssignLocalDefaults();
  }

  // Makes the alias's database with a table of parcels holding Rows, of the
  // schema TAX at revision 5.
  std::string MakeAliasDatabase(const std::string& aliasName, const std::vector<std::string>& rows) {
    // The one revision row makes this a valid TAX database; the tests of refused restores vary
    // exactly this row or the table.
    return MakeDatabase(aliasName, "create table PARCELS (PARCELNO varchar(20) not null primary key)",
                        {"insert into SY_SCH_REVISIONS values ('TAX', 5)"}, rows);
  }

  // Makes the alias's database with the table of Create, a schema revision
  // table filled by Revisions (none when empty) and the parcels of Rows.
  std::string MakeDatabase(const std::string& aliasName, const std::string& create,
                           const std::vector<std::string>& revisions, const std::vector<std::string>& rows = {}) {
    // The alias has to exist before its path can be asked for.
    DbAliasService->CreateDatabase(aliasName);
    const std::string path = DbAliasService->AliasPath(aliasName);
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    // Thrown away after the test: its pages, and those of its backups'
    // restores, need not wait for the disk.
    database.SetParam("force_write", "0");
    database.Connect();
    database.ExecuteImmediate(create);
    // With no revisions the table itself is left out, not just left empty, which gives a database
    // that cannot be recognised by its schema.
    if (!revisions.empty())
      database.ExecuteImmediate(
          "create table SY_SCH_REVISIONS (REVISION_NAME varchar(50) not null primary key, REVISION_VALUE integer)");
    for (const std::string& revision : revisions) database.ExecuteImmediate(revision);
    // The values go into the statement as they are, so a row must not contain a quote, and Create
    // must have made PARCELS when rows are given.
    for (const std::string& row : rows) database.ExecuteImmediate("insert into PARCELS values ('" + row + "')");
    database.Disconnect();
    return path;
  }

  // Records Archive's file once more as a backup of AliasName, and answers its stamp.
  TDateTime RecordAs(const std::string& aliasName, const TQorDbArchive& archive) {
    // Each call moves the stamp on by one second, from 00:00:01 on 1 January 2020, so entries of
    // one alias never share a stamp and none collides with that of a fresh backup.
    const TDateTime stamp = EncodeDate(2020, 1, 1) + EncodeTime(0, 0, ++recorded_, 0);
    DbArchiveService->AddDbArchiveEntry(aliasName, archive.ArchivePath, stamp, "");
    // The list in memory is reloaded so that a restore can find the new entry.
    DbArchiveService->Refresh();
    return stamp;
  }

  // The newest archive of the alias, after backing it up.
  TQorDbArchive BackUp(const std::string& aliasName) {
    // An empty file name lets the service choose one in its archive folder.
    DbArchiveService->BackupAlias(aliasName, "", "");
    // The list has the newest entry of an alias first, so the first match is the backup just made.
    for (int i = 0; i < DbArchiveService->Archives().Count(); ++i)
      if (DbArchiveService->Archives().GetItem(i).AliasName == aliasName)
        return DbArchiveService->Archives().GetItem(i);
    // A fatal assertion cannot be used in a function that returns a value, so the failure is noted
    // and an empty archive returned.
    ADD_FAILURE() << "no archive of " << aliasName;
    return {};
  }

  // Counts the entries made by RecordAs and supplies the seconds of their stamps.
  int recorded_ = 0;

  // The parcel numbers of the alias's database, in order.
  std::vector<std::string> Parcels(const std::string& aliasName) {
    db::Database database;
    db::testing::UseTestDatabase(database, DbAliasService->AliasPath(aliasName));
    database.Connect();
    std::vector<std::string> rows;
    {
      // The inner block ends the statement before its database is disconnected.
      db::Statement query(database, "select PARCELNO from PARCELS order by PARCELNO");
      for (query.Execute(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsString());
    }
    database.Disconnect();
    return rows;
  }

  // The database files of the data folder.
  std::set<std::string> DatabaseFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
      if (entry.path().extension() == ".fdb" || entry.path().extension() == ".replaced")
        names.insert(entry.path().filename().string());
    return names;
  }

  // Delivers the main thread's work until the thread has reported its end.
  static void WaitFor(const TQorArchiveThread& thread) {
    // Gives up after 120 seconds. The assertion only leaves this function, so a test goes on after
    // a timeout and its own checks then fail.
    ASSERT_TRUE(db::testing::DispatchUntil(db::MainDispatcher(), std::chrono::seconds(120),
                                           [&thread] { return thread.Finished(); }));
  }
};

TEST_F(ArchiveServiceTest, ABackupOnAThreadIsRecordedAndRestoresUnderAnotherAlias) {
  MakeAliasDatabase("TAX2010", {"01-001", "01-002", "02-117"});
  MakeAliasDatabase("Copy", {"99-999"});
  // Taken before the backup, so any file the trial restore leaves behind would show.
  const std::set<std::string> files = DatabaseFiles();

  int ends = 0;
  // The counter is shared with the restore below: it has to be 1 after the backup and 2 after
  // both, which proves that each end is reported exactly once.
  TQORBackupThread backup(*DbArchiveService, "TAX2010", "Before the tax run", "", [&](TQorArchiveThread&) { ++ends; });
  WaitFor(backup);
  EXPECT_EQ(ends, 1);
  ASSERT_EQ(backup.ErrorMessage(), "");

  // Recorded once the backup was checked, and the list is reloaded.
  ASSERT_EQ(DbArchiveService->Archives().Count(), 1);
  const TQorDbArchive archive = DbArchiveService->Archives().GetItem(0);
  EXPECT_EQ(archive.Suite, "vns");
  EXPECT_EQ(archive.AliasName, "TAX2010");
  EXPECT_EQ(archive.Comment, "Before the tax run");
  // The name carries the alias, a date of eight digits and a time of six.
  EXPECT_TRUE(std::regex_match(archive.ArchivePath, std::regex(DataFolder() + "archives/TAX2010-\\d{8}-\\d{6}\\.fbk")))
      << archive.ArchivePath;
  EXPECT_TRUE(std::filesystem::is_regular_file(archive.ArchivePath));
  EXPECT_EQ(DatabaseFiles(), files);  // the trial restore is gone

  // The list text of the stamp finds the archive again.
  TStringList stamps;
  EXPECT_EQ(DbArchiveService->AssignAliasArchivesNamesTo("TAX2010", stamps), 0);
  ASSERT_EQ(stamps.Count(), 1);
  EXPECT_NE(DbArchiveService->Archives().FindAliasNameArchiveStamp("TAX2010", StrToDateTime(stamps[0])), nullptr);

  // A restore looks for the stamp under its own alias, so the backup of TAX2010 is first recorded
  // for Copy as well.
  DbArchiveService->AddDbArchiveEntry("Copy", archive.ArchivePath, archive.ArchiveStamp, "Copied");
  DbArchiveService->Refresh();
  TQORRestoreThread restore(*DbArchiveService, "Copy", archive.ArchiveStamp, [&](TQorArchiveThread&) { ++ends; });
  WaitFor(restore);
  EXPECT_EQ(restore.ErrorMessage(), "");
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(Parcels("Copy"), Parcels("TAX2010"));
  // The database replaced is kept beside it under a name of its own.
  std::set<std::string> after = DatabaseFiles();
  // Takes away the names known before, leaving only what the restore added.
  std::erase_if(after, [&files](const std::string& name) { return files.count(name) > 0; });
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(std::regex_match(*after.begin(), std::regex("Copy-replaced-\\d{8}-\\d{6}\\.fdb"))) << *after.begin();
}

TEST_F(ArchiveServiceTest, AFailedBackupRecordsNothingAndGivesTheEnginesError) {
  MakeAliasDatabase("TAX2010", {"01-001"});
  try {
    // The folder does not exist, so the engine cannot create the backup file.
    DbArchiveService->BackupAlias("TAX2010", "", DataFolder() + "no such folder/TAX2010.fbk");
    FAIL() << "the backup did not fail";
  } catch (const TQorBackupRestoreException& error) {
    EXPECT_EQ(error.ShortMessage(), BackupFailedMessage);
    EXPECT_NE(error.DetailText(), "");
  }
  DbArchiveService->Refresh();
  EXPECT_EQ(DbArchiveService->Archives().Count(), 0);

  int ends = 0;
  // Nothing can be created under /proc, whatever rights the test runs with. On a thread the error
  // arrives as text in ErrorMessage instead of as an exception.
  TQORBackupThread backup(*DbArchiveService, "TAX2010", "", "/proc/no/TAX2010.fbk",
                          [&](TQorArchiveThread&) { ++ends; });
  WaitFor(backup);
  EXPECT_EQ(ends, 1);
  EXPECT_NE(backup.ErrorMessage().find(BackupFailedMessage), std::string::npos);
  EXPECT_EQ(DbArchiveService->Archives().Count(), 0);

  // A name DB_ARCHIVES could only hold cut short is refused before the backup.
  EXPECT_THROW(DbArchiveService->BackupAlias("TAX2010", "", DataFolder() + std::string(300, 'x') + ".fbk"),
               EQorDetailedException);
  DbArchiveService->Refresh();
  EXPECT_EQ(DbArchiveService->Archives().Count(), 0);

  // An alias the server does not know fails before any thread starts.
  TQORBackupThread unknown(*DbArchiveService, "Nobody", "", "", {});
  WaitFor(unknown);
  EXPECT_NE(unknown.ErrorMessage(), "");
}

TEST_F(ArchiveServiceTest, ARestoreThatFailsLeavesTheDatabaseAsItWas) {
  MakeAliasDatabase("TAX2010", {"01-001", "01-002"});
  DbArchiveService->BackupAlias("TAX2010", "Good", "");
  ASSERT_EQ(DbArchiveService->Archives().Count(), 1);
  const TQorDbArchive archive = DbArchiveService->Archives().GetItem(0);
  {
    db::Database database;
    db::testing::UseTestDatabase(database, DbAliasService->AliasPath("TAX2010"));
    database.Connect();
    // Added after the backup, so a database wrongly replaced would show two parcels instead of
    // three.
    database.ExecuteImmediate("insert into PARCELS values ('03-003')");
    database.Disconnect();
  }
  const std::set<std::string> files = DatabaseFiles();

  // A backup file cut short, then one that is not a backup at all, each
  // with a matching checksum (as when cut short while it was made).
  const auto size = std::filesystem::file_size(archive.ArchivePath);
  std::filesystem::resize_file(archive.ArchivePath, size / 2);
  // Round 0 uses the halved file; the resize at the end of the loop empties it for round 1.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Written again in each round, otherwise the checksum would refuse the file and the restore
    // itself would never be tried.
    WriteChecksumFile(archive.ArchivePath, FileSha256(archive.ArchivePath), 0600);
    try {
      DbArchiveService->RestoreBackup("TAX2010", archive.ArchiveStamp);
      FAIL() << "the restore did not fail";
    } catch (const TQorBackupRestoreException& error) {
      EXPECT_EQ(error.ShortMessage(), RestoreFailedMessage);
    }
    EXPECT_EQ(Parcels("TAX2010"), (std::vector<std::string>{"01-001", "01-002", "03-003"}));
    EXPECT_EQ(DatabaseFiles(), files);
    std::filesystem::resize_file(archive.ArchivePath, 0);
  }

  // An archive that was never recorded is refused as well.
  EXPECT_THROW(DbArchiveService->RestoreBackup("TAX2010", archive.ArchiveStamp + 1), EQorDetailedException);
  EXPECT_EQ(Parcels("TAX2010"), (std::vector<std::string>{"01-001", "01-002", "03-003"}));
}

// A database without the restore gate (never opened by this version) whose
// users the administrator agrees to shut out stays shut to everyone until
// the restored database stands in its place: nobody works on in the old one
// while the backup is restored, to be thrown out again, unasked, at the end.
TEST_F(ArchiveServiceTest, AForcedRestoreKeepsEveryoneOutOfTheOldDatabaseUntilItEnds) {
  const std::string path = MakeAliasDatabase("TAX2010", {"01-001"});
  {
    // Enough pages that the trial restore tells its progress several times.
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.Connect();
    // Adds the parcels 90-000000 to 90-019999, which with 01-001 makes 20001.
    database.ExecuteImmediate(
        "execute block as declare i integer = 0; begin while (i < 20000) do begin "
        "insert into PARCELS values ('90-' || lpad(:i, 6, '0')); i = i + 1; end end");
    database.Disconnect();
  }
  const TQorDbArchive archive = BackUp("TAX2010");
  // Logs in as an ordinary user, since shutting a database may still admit an administrator.
  const auto clerkOpen = [&path](db::Database& database) {
    database.SetDatabaseName(path);
    database.SetParam("user_name", "CLERK");
    database.Connect();
  };
  db::Database clerk;
  // This connection stays open, so the restore finds someone to shut out and has to ask.
  clerkOpen(clerk);

  TQorRestoreJob job = DbArchiveService->PrepareRestore("TAX2010", archive.ArchiveStamp);
  int questions = 0;
  // Counts the question and agrees in one step: the incremented counter is above zero each time.
  job.ConfirmShutOut = [&questions](const std::string&) { return ++questions > 0; };
  int told = 0;
  std::vector<std::string> admitted;
  // Every progress report is used as a moment to try a login. Whoever gets in is noted with the
  // percentage, so that a failure tells when the database was open.
  job.Progress = [&](int percent) {
    ++told;
    db::Database late;
    try {
      clerkOpen(late);
      admitted.push_back(std::to_string(percent) + "%");
      late.Disconnect();
    } catch (const db::EDatabaseError&) {
      // Shut out, as it should be.
    }
  };
  RunRestoreJob(job);
  EXPECT_EQ(questions, 1);
  // Without this check the test would pass with no login ever tried.
  ASSERT_GT(told, 0) << "the trial restore told no progress";
  // The message is only built when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(admitted.empty()) << "a clerk logged in to the old database at " << admitted.front() << " of the restore";
  try {
    clerk.Disconnect();
  } catch (const std::exception&) {
    // Its attachment was ended by the restore.
  }
  // Stays connected through the second restore, which again needs a user to shut out.
  db::Database after;
  EXPECT_NO_THROW(clerkOpen(after)) << "the restored database is on line";

  // A restore that fails once they are shut out lets them in again.
  std::filesystem::resize_file(archive.ArchivePath, std::filesystem::file_size(archive.ArchivePath) / 2);
  // The checksum matches the shortened file, so the restore gets past that check and fails only
  // later.
  WriteChecksumFile(archive.ArchivePath, FileSha256(archive.ArchivePath), 0600);
  questions = 0;
  TQorRestoreJob failing = DbArchiveService->PrepareRestore("TAX2010", archive.ArchiveStamp);
  // The copied callback still counts in the same variable, which is why it was set back to zero.
  failing.ConfirmShutOut = job.ConfirmShutOut;
  EXPECT_THROW(RunRestoreJob(failing), TQorBackupRestoreException);
  EXPECT_EQ(questions, 1);
  try {
    after.Disconnect();
  } catch (const std::exception&) {
  }
  db::Database again;
  EXPECT_NO_THROW(clerkOpen(again)) << "the database is on line again after the failed restore";
  // The original parcel and the 20000 added ones are all there, so the failed restore changed
  // nothing.
  EXPECT_EQ(Parcels("TAX2010").size(), 20001u);
}

TEST_F(ArchiveServiceTest, ArchivesAreListedNewestFirstPerAliasOfTheSuite) {
  const TDateTime day = EncodeDate(2026, 3, 2);
  // The entries are added out of time order, so the listing cannot merely repeat the order of
  // insertion. The files need not exist, as adding an entry only records the name.
  DbArchiveService->AddDbArchiveEntry("TAX2010", "/a/1.fbk", day + EncodeTime(9, 0, 5, 0), "first");
  DbArchiveService->AddDbArchiveEntry("TAX2010", "/a/3.fbk", day + EncodeTime(16, 30, 0, 0), "third");
  DbArchiveService->AddDbArchiveEntry("TAX2010", "/a/2.fbk", day + EncodeTime(12, 0, 0, 0), "second");
  DbArchiveService->AddDbArchiveEntry("TAX2011", "/a/x.fbk", day + EncodeTime(13, 0, 0, 0), "other alias");
  DbArchiveService->SetSuite("wg");
  DbArchiveService->AddDbArchiveEntry("TAX2010", "/a/w.fbk", day + EncodeTime(14, 0, 0, 0), "other suite");
  DbArchiveService->SetSuite("vns");
  DbArchiveService->Refresh();
  // The full list holds both aliases and both suites; the selection by alias and current suite
  // happens in the call below.
  EXPECT_EQ(DbArchiveService->Archives().Count(), 5);

  TStringList stamps;
  // The result is not the number of stamps: it is 0 here with three of them and was 0 with a
  // single one.
  EXPECT_EQ(DbArchiveService->AssignAliasArchivesNamesTo("TAX2010", stamps), 0);
  // Stamps are shown on a 12-hour clock, so noon reads 12:00:00 PM, and they must sort by time and
  // not as text.
  EXPECT_EQ(stamps.Text(),
            TStringList({"03/02/2026 4:30:00 PM", "03/02/2026 12:00:00 PM", "03/02/2026 9:00:05 AM"}).Text());
  const TQorDbArchive* found =
      DbArchiveService->Archives().FindAliasNameArchiveStamp("TAX2010", StrToDateTime(stamps[2]));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Comment, "first");
  // Alias names are compared with regard to case.
  EXPECT_EQ(DbArchiveService->Archives().FindAliasNameArchiveStamp("tax2010", StrToDateTime(stamps[2])), nullptr);

  EXPECT_EQ(DbArchiveService->DefaultBackupFile("TAX2010", "/b/mine.fbk"), "/b/mine.fbk");
  // A name of blanks counts as none, so the default name is used for both.
  for (const char* blank : {"", "   "})
    EXPECT_TRUE(std::regex_match(DbArchiveService->DefaultBackupFile("TAX2010", blank),
                                 std::regex(DataFolder() + "archives/TAX2010-\\d{8}-\\d{6}\\.fbk")));
}

TEST_F(ArchiveServiceTest, ABackupOfAnotherKindOfDatabaseNeverReplacesTheAliasDatabase) {
  const std::string parcels = "create table PARCELS (PARCELNO varchar(20) not null primary key)";
  MakeAliasDatabase("TAX2010", {"01-001"});
  // Each database differs from a valid TAX backup in one respect: no revision table, another
  // schema, revision 6 where the alias has 5, or the right revision without the PARCELS table.
  const struct {
    const char* alias;
    std::string create;
    std::vector<std::string> revisions;
    const char* reason;
  } cases[] = {
      {"Foreign", parcels, {}, "holds no schema revisions"},
      {"Payroll", parcels, {"insert into SY_SCH_REVISIONS values ('PAYROLL', 5)"}, "none of the schemas TAX of"},
      {"Newer", parcels, {"insert into SY_SCH_REVISIONS values ('TAX', 6)"}, "newer version"},
      {"Invoices",
       "create table INVOICES (ID integer)",
       {"insert into SY_SCH_REVISIONS values ('TAX', 5)"},
       "the table PARCELS is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alias);
    MakeDatabase(c.alias, c.create, c.revisions);
    // The backup is sound but recorded under the wrong alias, so only the check of its contents
    // can stop the restore.
    const TDateTime stamp = RecordAs("TAX2010", BackUp(c.alias));
    const std::set<std::string> files = DatabaseFiles();
    try {
      DbArchiveService->RestoreBackup("TAX2010", stamp);
      FAIL() << "the restore did not fail";
    } catch (const TQorBackupRestoreException& error) {
      // The short message names the alias that was protected, the detail text the reason for the
      // refusal.
      EXPECT_NE(error.ShortMessage().find("'TAX2010'"), std::string::npos) << error.ShortMessage();
      EXPECT_NE(error.DetailText().find(c.reason), std::string::npos) << error.DetailText();
    }
    EXPECT_EQ(Parcels("TAX2010"), (std::vector<std::string>{"01-001"}));
    EXPECT_EQ(DatabaseFiles(), files);
  }

  // An older revision of the same schema is what restoring is for, also
  // from before a patch or a further schema was added.
  MakeDatabase("Older", parcels, {"insert into SY_SCH_REVISIONS values ('TAX', 4)"}, {"00-007"});
  {
    db::Database database;
    db::testing::UseTestDatabase(database, DbAliasService->AliasPath("TAX2010"));
    database.Connect();
    // The live database now has two revision rows that the backup lacks. Those must not count as a
    // missing schema, and TAX at 4 is below the live 5, so the restore is allowed.
    database.ExecuteImmediate("insert into SY_SCH_REVISIONS values ('TAX_patch', 2)");
    database.ExecuteImmediate("insert into SY_SCH_REVISIONS values ('TAXRULES', 1)");
    database.Disconnect();
  }
  DbArchiveService->RestoreBackup("TAX2010", RecordAs("TAX2010", BackUp("Older")));
  // The parcel of the older backup has replaced 01-001.
  EXPECT_EQ(Parcels("TAX2010"), (std::vector<std::string>{"00-007"}));
}

TEST_F(ArchiveServiceTest, ABackupIsPrivateAndItsChecksumRefusesADamagedCopy) {
  namespace fs = std::filesystem;
  const std::string path = MakeAliasDatabase("TAX2010", {"01-001"});
  const TQorDbArchive archive = BackUp("TAX2010");
  // The backup and its checksum file must take exactly the mode of the database, so neither opens
  // its data to more users.
  const fs::perms mode = fs::status(path).permissions();
  EXPECT_EQ(mode & fs::perms::others_all, fs::perms::none);
  EXPECT_EQ(fs::status(archive.ArchivePath).permissions(), mode);
  EXPECT_EQ(fs::status(ChecksumFileName(archive.ArchivePath)).permissions(), mode);
  EXPECT_EQ(ReadChecksumFile(archive.ArchivePath), FileSha256(archive.ArchivePath));
  {
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.Connect();
    // Added after the backup, so its presence shows that the live database is still in place.
    database.ExecuteImmediate("insert into PARCELS values ('02-002')");
    database.Disconnect();
  }
  const std::vector<std::string> live{"01-001", "02-002"};

  // One bit flipped at 60 % of the file.
  const auto flipBit = [&] {
    std::fstream file(archive.ArchivePath, std::ios::in | std::ios::out | std::ios::binary);
    // For a file of 1000 bytes this is offset 600.
    const std::streamoff at = static_cast<std::streamoff>(fs::file_size(archive.ArchivePath) * 6 / 10);
    file.seekg(at);
    const char byte = static_cast<char>(file.get());
    // The position has moved on by the byte just read, and a file stream needs a seek between
    // reading and writing.
    file.seekp(at);
    // Exclusive or flips the same bit each time, so a second call restores the original byte.
    file.put(static_cast<char>(byte ^ 0x10));
  };
  flipBit();
  try {
    DbArchiveService->RestoreBackup("TAX2010", archive.ArchiveStamp);
    FAIL() << "the restore did not fail";
  } catch (const TQorBackupRestoreException& error) {
    EXPECT_NE(error.ShortMessage().find("damaged"), std::string::npos) << error.ShortMessage();
  }
  EXPECT_EQ(Parcels("TAX2010"), live);

  // Without a checksum the user decides.
  flipBit();
  fs::remove(ChecksumFileName(archive.ArchivePath));
  TScriptedDialogService dialogs;
  IDialogService* previous = SetDialogService(&dialogs);
  // Answers are queued before the call that asks. No ends the restore with EAbort and leaves the
  // database alone; Yes lets it go on.
  dialogs.QueueMessageAnswer(mrNo);
  EXPECT_THROW(DbArchiveService->RestoreBackup("TAX2010", archive.ArchiveStamp), EAbort);
  EXPECT_EQ(Parcels("TAX2010"), live);
  dialogs.QueueMessageAnswer(mrYes);
  DbArchiveService->RestoreBackup("TAX2010", archive.ArchiveStamp);
  EXPECT_EQ(Parcels("TAX2010"), (std::vector<std::string>{"01-001"}));
  // One question for each of the two attempts; the refusal of the damaged copy asked none.
  ASSERT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_NE(dialogs.Messages()[0].Message.find(archive.ArchivePath), std::string::npos);
  // The scripted service is a local variable, so the previous one has to be back before it goes
  // out of scope.
  SetDialogService(previous);
}

// Puts a terminal on standard input while it lives.
class TerminalOnStandardInput {
 public:
  TerminalOnStandardInput() {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    // Any early return leaves saved_ at -1, which makes Ready false and tells the destructor that
    // standard input was not replaced.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const int terminal = open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (terminal < 0) return;
    // The old standard input is duplicated before dup2 closes it; this copy is the only way back.
    saved_ = dup(STDIN_FILENO);
    dup2(terminal, STDIN_FILENO);
    // Standard input now holds the terminal open, so this descriptor is no longer needed.
    close(terminal);
  }
  ~TerminalOnStandardInput() {
    if (saved_ >= 0) {
      // Standard input is put back before the master side closes, so nothing reads from a terminal
      // that has gone.
      dup2(saved_, STDIN_FILENO);
      close(saved_);
    }
    if (master_ >= 0) close(master_);
  }
  bool Ready() const { return saved_ >= 0 && isatty(STDIN_FILENO); }

 private:
  // The controlling side of the terminal pair; nothing is written to it, so a read from standard
  // input would wait.
  int master_ = -1;
  int saved_ = -1;
};

TEST_F(ArchiveServiceTest, ATruncatedBackupEndsWithAnErrorAndNeverWaitsOnATerminal) {
  MakeAliasDatabase("TAX2010", {"01-001"});
  const TQorDbArchive archive = BackUp("TAX2010");
  // Cut short when it was made, so that its checksum matches.
  std::filesystem::resize_file(archive.ArchivePath, std::filesystem::file_size(archive.ArchivePath) / 2);
  WriteChecksumFile(archive.ArchivePath, FileSha256(archive.ArchivePath), 0600);

  TerminalOnStandardInput terminal;
  // If no terminal could be set up, the test could not show a wait and must not pass.
  ASSERT_TRUE(terminal.Ready());
  const TQorRestoreJob job = DbArchiveService->PrepareRestore("TAX2010", archive.ArchiveStamp);
  // Runs on a thread of its own so that the test can stop waiting for it. The job is taken by
  // reference and has to outlive the run.
  std::future<std::string> run = std::async(std::launch::async, [&job]() -> std::string {
    try {
      RunRestoreJob(job);
      return "restored";
    } catch (const TQorBackupRestoreException& error) {
      return error.ShortMessage();
    }
  });
  if (run.wait_for(std::chrono::seconds(60)) == std::future_status::timeout) {
    std::fprintf(stderr, "The restore waits on standard input.\n");
    // The destructor of a future from std::async waits for its thread, so an ordinary failure
    // would hang here. _Exit ends the process without running destructors.
    std::_Exit(1);
  }
  // Reaching this line means the restore ended by itself, and it has to have ended with the
  // failure message rather than "restored".
  EXPECT_EQ(run.get(), RestoreFailedMessage);
  EXPECT_EQ(Parcels("TAX2010"), (std::vector<std::string>{"01-001"}));
}

}  // namespace
