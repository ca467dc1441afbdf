/*
 * Checks the logger that collects its entries in a transaction of its own and keeps them only
 * after Commit(). Entries are logged, then committed, dropped by destroying the logger, or counted
 * while still pending, and Committed() shows what outside readers see. The tests also cover
 * independence from the connection's shared transaction, the explicit AltTrx calls, and a logger
 * whose transaction cannot be set up.
 */
#include "foundation/services/eventlog/storage_trx_logger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "event_log_fixture.h"
#include "foundation/services/logging/log_file.h"

namespace {

class StorageTrxLoggerTest : public EventLogTest {};

TEST_F(StorageTrxLoggerTest, EntriesAreKeptOnlyWhenCommitted) {
  // Held by pointer so that the logger can be destroyed in the middle of the test, with reset(),
  // while its last entry is uncommitted.
  auto logger = std::make_unique<TStorageTrxLogger>(Db());
  logger->LogInfoMsg("first");
  logger->LogErrorMsg("second");
  EXPECT_TRUE(Committed().empty());
  logger->Commit();
  // Commit() leaves the logger with a transaction, so logging can go on. What follows is pending
  // again until the next Commit().
  EXPECT_TRUE(logger->HasTransaction());
  ASSERT_EQ(Committed().size(), 2u);
  EXPECT_EQ(Committed()[1].Process, logger->GetProcess());

  logger->LogWarningMsg("not committed");
  logger.reset();
  // Still the two committed rows: the warning went away with the logger.
  EXPECT_EQ(Committed().size(), 2u);
}

TEST_F(StorageTrxLoggerTest, DestroyedWithoutCommitLeavesNoRows) {
  {
    TStorageTrxLogger logger(Db());
    logger.LogInfoMsg("started");
    logger.LogCriticalWarningMsg("O'Brien");
  }
  EXPECT_TRUE(Committed().empty());
}

TEST_F(StorageTrxLoggerTest, EntriesSurviveARollbackOfTheJobsOwnWork) {
  db::Transaction& shared = Db().DefaultTransaction();
  shared.Start();
  {
    db::Statement work(Db(), "insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (7, 'pending')", &shared);
    work.Execute();
  }
  TStorageTrxLogger logger(Db());
  logger.LogErrorMsg("import failed");
  // The rollback must come before the logger's Commit(). An entry committed earlier would survive
  // in any case and prove nothing about pending ones.
  shared.Rollback();
  logger.Commit();
  ASSERT_EQ(Committed().size(), 1u);
  EXPECT_EQ(Committed()[0].Description, "import failed");
}

TEST_F(StorageTrxLoggerTest, CountsByProcessCountsUncommittedEntriesOfTheRun) {
  TStorageTrxLogger logger(Db());
  TStorageTrxLogger otherRun(Db());
  otherRun.LogInfoMsg("elsewhere");
  // Committed, so that this row is there to be miscounted; the zero infos below show that it is
  // left out.
  otherRun.Commit();
  logger.LogWarningMsg("one");
  logger.LogWarningMsg("two");
  logger.LogWarningMsg("three");
  logger.LogErrorMsg("bad");

  // Starting at 9 shows that types without entries are set to 0 and not just left alone. The empty
  // process stands for the logger's own run.
  int infos = 9, errors = 9, warnings = 9, criticals = 9;
  logger.CountsByProcess(infos, errors, warnings, criticals, "", false);
  EXPECT_EQ(infos, 0);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(criticals, 0);

  // Here the variables keep their value when a type has no entries, and otherwise take the count
  // without adding to it. From 5, errors becomes 1 and not 6, warnings becomes 3, and infos and
  // criticals stay 5.
  infos = errors = warnings = criticals = 5;
  logger.AddCountsByProcess(infos, errors, warnings, criticals, "");
  EXPECT_EQ(infos, 5);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(criticals, 5);

  // Another run by its process; a process with a quote is only a value.
  logger.CountsByProcess(infos, errors, warnings, criticals, otherRun.GetProcess(), false);
  EXPECT_EQ(infos, 1);
  EXPECT_EQ(errors + warnings + criticals, 0);
  // Pasted into the SQL text, this value would turn the condition true for other rows. As a value
  // it matches no process, so the four counts add up to 0.
  logger.CountsByProcess(infos, errors, warnings, criticals, "x' or '1'='1", false);
  EXPECT_EQ(infos + errors + warnings + criticals, 0);
}

TEST_F(StorageTrxLoggerTest, SecondAltTransactionIsRefused) {
  TStorageTrxLogger logger(Db());
  logger.AltTrxBegin();
  try {
    // A second begin is a mistake of the caller and is raised, unlike a failed set-up, which a
    // later test shows being kept from the caller.
    logger.AltTrxBegin();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Logger alt transaction already exists");
  }
  // The rollback gives the transaction up entirely, so a new begin is accepted.
  logger.AltTrxRollback();
  EXPECT_FALSE(logger.HasTransaction());
  EXPECT_NO_THROW(logger.AltTrxBegin());
}

TEST_F(StorageTrxLoggerTest, EmptySubDataLeavesTheColumnToItsDefault) {
  // A default of its own shows whether the insert named the column.
  Db().ExecuteImmediate("alter table SY_EVT_ENTRIES alter ENTRY_SUBDATA set default 'unset'");
  TStorageTrxLogger logger(Db());
  logger.LogInfoMsg("plain");
  logger.SetSubData("line 12");
  logger.LogWarningMsg("O'Brien's parcel");
  logger.SetSubData("");
  logger.LogErrorMsg("after");
  logger.Commit();
  const std::vector<TStoredEntry> entries = Committed();
  ASSERT_EQ(entries.size(), 3u);
  // "unset" can only come from the column default, so the insert left the column out. An explicit
  // empty string would have been stored as "".
  EXPECT_EQ(entries[0].SubData, "unset");
  EXPECT_EQ(entries[1].SubData, "line 12");
  EXPECT_EQ(entries[1].Description, "O'Brien's parcel");
  EXPECT_EQ(entries[2].SubData, "unset");
}

// A logger whose transactions cannot be set up until told otherwise.
class FailingSetUpLogger : public TStorageTrxLogger {
 public:
  using TStorageTrxLogger::TStorageTrxLogger;
  // Public, so that the test can let the same logger object recover halfway through.
  bool fail = true;

 protected:
  // Overrides the step that creates the transaction, so the failure happens inside the logger's
  // own calls, and the base version takes over once fail is false.
  std::unique_ptr<db::Transaction> MakeTransaction(db::Database& database) override {
    if (fail) throw std::runtime_error("no transaction for the logger");
    return TStorageTrxLogger::MakeTransaction(database);
  }
};

TEST_F(StorageTrxLoggerTest, ATransactionThatCannotBeSetUpIsNotPassedOn) {
  const std::string savedLogFile = LogFileName;
  LogFileName = Folder().File("QV.log");
  FailingSetUpLogger logger(Db());
  EXPECT_NO_THROW(logger.AltTrxBegin());
  EXPECT_FALSE(logger.HasTransaction());
  EXPECT_NO_THROW(logger.LogErrorMsg("lost"));
  int infos = 5, errors = 5, warnings = 5, criticals = 5;
  EXPECT_NO_THROW(logger.CountsByProcess(infos, errors, warnings, criticals, "", false));
  // The counts drop from 5 to 0 even without a transaction, so callers do not go on with old
  // numbers.
  EXPECT_EQ(infos + errors + warnings + criticals, 0);
  EXPECT_NO_THROW(logger.Commit());
  EXPECT_FALSE(logger.HasTransaction());
  std::ifstream file(LogFileName);
  const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  LogFileName = savedLogFile;
  EXPECT_NE(logged.find("no transaction for the logger"), std::string::npos) << logged;

  // The next entry tries again.
  logger.fail = false;
  // No explicit begin is needed: logging sets the transaction up itself. The entry "lost" was not
  // held back for later, so one row results.
  logger.LogInfoMsg("kept");
  EXPECT_TRUE(logger.HasTransaction());
  logger.Commit();
  ASSERT_EQ(Committed().size(), 1u);
  EXPECT_EQ(Committed()[0].Description, "kept");
}

}  // namespace
