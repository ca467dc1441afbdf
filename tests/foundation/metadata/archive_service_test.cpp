/*
 * Runs backups and restores against database files and checks the archive list, the files left
 * behind and the errors given. Most tests first make databases through the alias service, then
 * back one up, directly or on a thread; the archive recorded for it supplies the stamp by which a
 * restore finds its file. Thread tests must deliver the main thread's work while they wait. Row
 * contents and the set of database files, compared before and after, show whether an operation
 * changed more than it should.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>

#include "foundation/metadata/archive_threads.h"
#include "foundation/metadata/backup_restore.h"
#include "foundation/metadata/metadata_fixture.h"
#include "foundation/metadata/metadata_services.h"
#include "foundation/values/date_texts.h"
#include "platform/db/database.h"
#include "platform/db/event_dispatcher.h"
#include "platform/db/statement.h"
#include "platform/db/testing/dispatch_until.h"
#include "platform/db/testing/test_database.h"

namespace {

class ArchiveServiceTest : public MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    AssignLocalDefaults();
  }

  // Makes the alias's database with a table of parcels holding Rows.
  std::string MakeAliasDatabase(const std::string& aliasName, const std::vector<std::string>& rows) {
    // The alias comes first, since the path of its new database is looked up by alias name; the
    // table is then filled over a separate connection.
    DbAliasService->CreateDatabase(aliasName);
    const std::string path = DbAliasService->AliasPath(aliasName);
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.Connect();
    database.ExecuteImmediate("create table PARCELS (PARCELNO varchar(20) not null primary key)");
    for (const std::string& row : rows) database.ExecuteImmediate("insert into PARCELS values ('" + row + "')");
    database.Disconnect();
    return path;
  }

  // The parcel numbers of the alias's database, in order.
  std::vector<std::string> Parcels(const std::string& aliasName) {
    db::Database database;
    db::testing::UseTestDatabase(database, DbAliasService->AliasPath(aliasName));
    database.Connect();
    std::vector<std::string> rows;
    {
      // The inner scope ends the statement before the database is disconnected.
      db::Statement query(database, "select PARCELNO from PARCELS order by PARCELNO");
      for (query.Execute(); !query.Eof(); query.Next()) rows.push_back(query.Fields(0).AsString());
    }
    database.Disconnect();
    return rows;
  }

  // The database files of the data folder.
  std::set<std::string> DatabaseFiles() const {
    // Names ending in .replaced count too, so a leftover with that ending would make the sets
    // differ.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder()))
      if (entry.path().extension() == ".fdb" || entry.path().extension() == ".replaced")
        names.insert(entry.path().filename().string());
    return names;
  }

  // Delivers the main thread's work until the thread has reported its end.
  static void WaitFor(const TQorArchiveThread& thread) {
    ASSERT_TRUE(db::testing::DispatchUntil(db::MainDispatcher(), std::chrono::seconds(120),
                                           [&thread] { return thread.Finished(); }));
  }
};

TEST_F(ArchiveServiceTest, ABackupOnAThreadIsRecordedAndRestoresUnderAnotherAlias) {
  MakeAliasDatabase("TAX2010", {"01-001", "01-002", "02-117"});
  MakeAliasDatabase("Copy", {"99-999"});
  // Taken once both databases exist, as the state that the backup and the later restore must
  // return to.
  const std::set<std::string> files = DatabaseFiles();

  int ends = 0;
  // The empty path leaves the choice of file to the service; the pattern below checks what it
  // picks.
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
  EXPECT_TRUE(std::regex_match(archive.ArchivePath, std::regex(DataFolder() + "archives/TAX2010-\\d{8}-\\d{6}\\.fbk")))
      << archive.ArchivePath;
  EXPECT_TRUE(std::filesystem::is_regular_file(archive.ArchivePath));
  EXPECT_EQ(DatabaseFiles(), files);  // the trial restore is gone

  // The list text of the stamp finds the archive again.
  TStringList stamps;
  EXPECT_EQ(DbArchiveService->AssignAliasArchivesNamesTo("TAX2010", stamps), 0);
  ASSERT_EQ(stamps.Count(), 1);
  // The text must carry the stamp as finely as the lookup compares it, or parsing it back would
  // find nothing.
  EXPECT_NE(DbArchiveService->Archives().FindAliasNameArchiveStamp("TAX2010", StrToDateTime(stamps[0])), nullptr);

  // A restore looks up its file by alias and stamp, so the TAX2010 file is also recorded under
  // Copy, with the same stamp.
  DbArchiveService->AddDbArchiveEntry("Copy", archive.ArchivePath, archive.ArchiveStamp, "Copied");
  DbArchiveService->Refresh();
  TQORRestoreThread restore(*DbArchiveService, "Copy", archive.ArchiveStamp, [&](TQorArchiveThread&) { ++ends; });
  WaitFor(restore);
  EXPECT_EQ(restore.ErrorMessage(), "");
  EXPECT_EQ(ends, 2);
  // Copy held only 99-999 before, so equal rows mean its contents were replaced.
  EXPECT_EQ(Parcels("Copy"), Parcels("TAX2010"));
  EXPECT_EQ(DatabaseFiles(), files);
}

TEST_F(ArchiveServiceTest, AFailedBackupRecordsNothingAndGivesTheEnginesError) {
  MakeAliasDatabase("TAX2010", {"01-001"});
  try {
    // The folder is missing, so the engine cannot create the backup file.
    DbArchiveService->BackupAlias("TAX2010", "", DataFolder() + "no such folder/TAX2010.fbk");
    FAIL() << "the backup did not fail";
  } catch (const TQorBackupRestoreException& error) {
    EXPECT_EQ(error.ShortMessage(), BackupFailedMessage);
    EXPECT_NE(error.DetailText(), "");
  }
  // Reloads the list, so an entry stored by the failed backup would show up.
  DbArchiveService->Refresh();
  EXPECT_EQ(DbArchiveService->Archives().Count(), 0);

  int ends = 0;
  TQORBackupThread backup(*DbArchiveService, "TAX2010", "", "/proc/no/TAX2010.fbk",
                          [&](TQorArchiveThread&) { ++ends; });
  WaitFor(backup);
  EXPECT_EQ(ends, 1);
  // On a thread the failure arrives as text in ErrorMessage, not as an exception, and the end is
  // still reported once.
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
    // Added after the backup: a restore that went through would lose 03-003, so finding it later
    // proves the data was left alone.
    database.ExecuteImmediate("insert into PARCELS values ('03-003')");
    database.Disconnect();
  }
  const std::set<std::string> files = DatabaseFiles();

  // A backup file cut short, then one that is not a backup at all.
  const auto size = std::filesystem::file_size(archive.ArchivePath);
  std::filesystem::resize_file(archive.ArchivePath, size / 2);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    try {
      DbArchiveService->RestoreBackup("TAX2010", archive.ArchiveStamp);
      FAIL() << "the restore did not fail";
    } catch (const TQorBackupRestoreException& error) {
      EXPECT_EQ(error.ShortMessage(), RestoreFailedMessage);
    }
    EXPECT_EQ(Parcels("TAX2010"), (std::vector<std::string>{"01-001", "01-002", "03-003"}));
    EXPECT_EQ(DatabaseFiles(), files);
    // Prepares the second round: round 0 meets half the file, round 1 an empty one.
    std::filesystem::resize_file(archive.ArchivePath, 0);
  }

  // An archive that was never recorded is refused as well.
  EXPECT_THROW(DbArchiveService->RestoreBackup("TAX2010", archive.ArchiveStamp + 1), EQorDetailedException);
  // The stamp asked for was a day later than the recorded one, as date values count in days.
  EXPECT_EQ(Parcels("TAX2010"), (std::vector<std::string>{"01-001", "01-002", "03-003"}));
}

TEST_F(ArchiveServiceTest, ArchivesAreListedNewestFirstPerAliasOfTheSuite) {
  const TDateTime day = EncodeDate(2026, 3, 2);
  // Added out of order, 9:00:05, 16:30, 12:00, so the expected list cannot come from the order of
  // entry. Sorting the texts would fail too, as "9:00:05 AM" would lead in descending order.
  DbArchiveService->AddDbArchiveEntry("TAX2010", "/a/1.fbk", day + EncodeTime(9, 0, 5, 0), "first");
  DbArchiveService->AddDbArchiveEntry("TAX2010", "/a/3.fbk", day + EncodeTime(16, 30, 0, 0), "third");
  DbArchiveService->AddDbArchiveEntry("TAX2010", "/a/2.fbk", day + EncodeTime(12, 0, 0, 0), "second");
  DbArchiveService->AddDbArchiveEntry("TAX2011", "/a/x.fbk", day + EncodeTime(13, 0, 0, 0), "other alias");
  // A new entry is recorded under the suite set at that moment.
  DbArchiveService->SetSuite("wg");
  DbArchiveService->AddDbArchiveEntry("TAX2010", "/a/w.fbk", day + EncodeTime(14, 0, 0, 0), "other suite");
  DbArchiveService->SetSuite("vns");
  DbArchiveService->Refresh();
  // The list itself spans suites and aliases: 4 entries of vns and 1 of wg. The narrowing to 3
  // happens in AssignAliasArchivesNamesTo.
  EXPECT_EQ(DbArchiveService->Archives().Count(), 5);

  TStringList stamps;
  EXPECT_EQ(DbArchiveService->AssignAliasArchivesNamesTo("TAX2010", stamps), 0);
  EXPECT_EQ(stamps.Text(),
            TStringList({"03/02/2026 4:30:00 PM", "03/02/2026 12:00:00 PM", "03/02/2026 9:00:05 AM"}).Text());
  const TQorDbArchive* found =
      DbArchiveService->Archives().FindAliasNameArchiveStamp("TAX2010", StrToDateTime(stamps[2]));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Comment, "first");
  // Alias names are compared with case, so tax2010 finds nothing.
  EXPECT_EQ(DbArchiveService->Archives().FindAliasNameArchiveStamp("tax2010", StrToDateTime(stamps[2])), nullptr);

  // A given path is kept as it is; an empty or all-blank one yields a default name in the archives
  // folder.
  EXPECT_EQ(DbArchiveService->DefaultBackupFile("TAX2010", "/b/mine.fbk"), "/b/mine.fbk");
  for (const char* blank : {"", "   "})
    EXPECT_TRUE(std::regex_match(DbArchiveService->DefaultBackupFile("TAX2010", blank),
                                 std::regex(DataFolder() + "archives/TAX2010-\\d{8}-\\d{6}\\.fbk")));
}

}  // namespace
