/*
 * Checks the logger that writes its entries to the database and commits them one by one. A test
 * sets values on the logger, logs, and reads the rows back through the fixture's Committed().
 * Other tests look at the edges: values too long for their columns, quotes, a transaction already
 * open on the same connection, and a write that fails.
 */
#include "foundation/services/eventlog/storage_logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "event_log_fixture.h"
#include "foundation/services/logging/log_file.h"

namespace {

class StorageLoggerTest : public EventLogTest {};

TEST_F(StorageLoggerTest, EachEntryIsCommittedAtOnceWithTheLoggersValues) {
  TStorageLogger logger(Db());
  logger.SetSource("Import");
  logger.SetCategory("Tax roll");
  logger.SetSubCategory("Parcels");
  // The two ServerNow() readings bracket the four writes, so the stamps must lie between them
  // however slowly the test runs.
  const TDateTime before = ServerNow();
  logger.LogInfoMsg("started");
  logger.SetSubData("line 12");
  logger.LogWarningMsg("no owner");
  logger.SetSubData("");
  logger.LogCriticalWarningMsg("totals differ");
  logger.LogErrorMsg("failed");
  const TDateTime after = ServerNow();

  const std::vector<TStoredEntry> entries = Committed();
  // ASSERT, because the loop and the checks after it index up to entry 3.
  ASSERT_EQ(entries.size(), 4u);
  const std::vector<std::string> types = {"I", "W", "C", "E"};
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries[i].Type, types[i]);
    EXPECT_EQ(entries[i].Process, logger.GetProcess());
    EXPECT_EQ(entries[i].Source, "Import");
    EXPECT_EQ(entries[i].Category, "Tax roll");
    EXPECT_EQ(entries[i].SubCategory, "Parcels");
    EXPECT_EQ(entries[i].User, db::testing::TestUser);
    // The stamp is the moment of writing, time of day included.
    EXPECT_GE(entries[i].Stamp, before);
    EXPECT_LE(entries[i].Stamp, after);
    if (i > 0) {
      EXPECT_GT(entries[i].Id, entries[i - 1].Id);
    }
  }
  EXPECT_EQ(entries[1].SubData, "line 12");
  EXPECT_EQ(entries[2].SubData, "");
  EXPECT_EQ(entries[3].Description, "failed");
}

TEST_F(StorageLoggerTest, ValuesLongerThanTheirColumnsAreCutAndQuotesKept) {
  // One column per case: set puts the value on the logger, stored reads it back from the row, and
  // width is the number of characters that must remain. The description has no setter, being the
  // message itself, so its set does nothing.
  struct Case {
    const char* name;
    void (*set)(TStorageLogger&, const std::string&);
    std::string (*stored)(const TStoredEntry&);
    size_t width;
  };
  const Case cases[] = {
      {"description", [](TStorageLogger&, const std::string&) {}, [](const TStoredEntry& e) { return e.Description; },
       255},
      {"source", [](TStorageLogger& l, const std::string& v) { l.SetSource(v); },
       [](const TStoredEntry& e) { return e.Source; }, 15},
      {"category", [](TStorageLogger& l, const std::string& v) { l.SetCategory(v); },
       [](const TStoredEntry& e) { return e.Category; }, 30},
      {"subcategory", [](TStorageLogger& l, const std::string& v) { l.SetSubCategory(v); },
       [](const TStoredEntry& e) { return e.SubCategory; }, 30},
      {"subdata", [](TStorageLogger& l, const std::string& v) { l.SetSubData(v); },
       [](const TStoredEntry& e) { return e.SubData; }, 64},
  };
  std::string longText;
  // 300 characters exceed the widest limit of 255, and the running alphabet reveals a cut at the
  // wrong end, which a single repeated letter would hide.
  for (int i = 0; i < 300; ++i) longText += static_cast<char>('a' + i % 26);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStorageLogger logger(Db());
    c.set(logger, longText);
    logger.LogInfoMsg(longText);
    const std::vector<TStoredEntry> entries = Committed();
    ASSERT_FALSE(entries.empty());
    // Rows of earlier cases stay in the table, so the newest one is compared. For the source, the
    // expected text is the first 15 letters, "a" to "o".
    EXPECT_EQ(c.stored(entries.back()), longText.substr(0, c.width));
  }

  TStorageLogger logger(Db());
  logger.SetCategory("O'Brien");
  logger.SetSubData("'quoted'");
  logger.LogInfoMsg("Owner O'Brien's parcel");
  const TStoredEntry last = Committed().back();
  EXPECT_EQ(last.Category, "O'Brien");
  EXPECT_EQ(last.SubData, "'quoted'");
  EXPECT_EQ(last.Description, "Owner O'Brien's parcel");
}

TEST_F(StorageLoggerTest, PendingWorkOfTheConnectionIsNeitherCommittedNorRolledBack) {
  // The storage's shared transaction with work of a procedure bracket pending.
  db::Transaction& shared = Db().DefaultTransaction();
  shared.Start();
  {
    db::Statement work(Db(), "insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (7, 'pending')", &shared);
    work.Execute();
  }

  TStorageLogger logger(Db());
  logger.LogErrorMsg("posting failed");

  ASSERT_TRUE(shared.Active());
  // The entry is already committed while the shared transaction is still active, so it was not
  // written as part of it.
  EXPECT_EQ(Committed().size(), 1u);
  {
    // Read inside the shared transaction, which sees its own pending row. A rollback by the logger
    // would give 0 here.
    db::Statement count(Db(), "select count(*) as N from SY_TEMP_DATA where TEMPDATAID = 7", &shared);
    count.Execute();
    EXPECT_EQ(count.FieldByName("N").AsInteger(), 1);
  }
  // The other half of the proof: had the logger committed the shared transaction, this rollback
  // would come too late and the separate transaction below would still count 1.
  shared.Rollback();

  db::Transaction check(Db());
  db::Statement count(Db(), "select count(*) as N from SY_TEMP_DATA where TEMPDATAID = 7", &check);
  count.Execute();
  EXPECT_EQ(count.FieldByName("N").AsInteger(), 0);
  EXPECT_EQ(Committed().size(), 1u);
}

TEST_F(StorageLoggerTest, AFailedWriteGoesToTheLogFileAndDoesNotRaise) {
  const std::string savedLogFile = LogFileName;
  // The log file is moved into the test folder so that the fallback text can be read back.
  // LogFileName is shared, so its old value is restored before the final check.
  LogFileName = Folder().File("QV.log");
  TStorageLogger logger(Db());
  Db().ExecuteImmediate("drop view VIEW_SY_EVT_ENTRIES");
  // With its table gone the insert must fail. The caller sees no exception, and the error text
  // naming the table ends up in the log file.
  Db().ExecuteImmediate("drop table SY_EVT_ENTRIES");
  EXPECT_NO_THROW(logger.LogInfoMsg("lost"));
  std::ifstream file(LogFileName);
  const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  LogFileName = savedLogFile;
  EXPECT_NE(logged.find("SY_EVT_ENTRIES"), std::string::npos) << logged;
}

}  // namespace
