#include "foundation/services/eventlog/storage_trx_logger.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "event_log_fixture.h"

namespace {

class StorageTrxLoggerTest : public EventLogTest {};

TEST_F(StorageTrxLoggerTest, EntriesAreKeptOnlyWhenCommitted) {
  auto logger = std::make_unique<TStorageTrxLogger>(Db());
  logger->LogInfoMsg("first");
  logger->LogErrorMsg("second");
  EXPECT_TRUE(Committed().empty());
  logger->Commit();
  EXPECT_TRUE(logger->HasTransaction());
  ASSERT_EQ(Committed().size(), 2u);
  EXPECT_EQ(Committed()[1].Process, logger->GetProcess());

  logger->LogWarningMsg("not committed");
  logger.reset();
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
  shared.Rollback();
  logger.Commit();
  ASSERT_EQ(Committed().size(), 1u);
  EXPECT_EQ(Committed()[0].Description, "import failed");
}

TEST_F(StorageTrxLoggerTest, CountsByProcessCountsUncommittedEntriesOfTheRun) {
  TStorageTrxLogger logger(Db());
  TStorageTrxLogger otherRun(Db());
  otherRun.LogInfoMsg("elsewhere");
  otherRun.Commit();
  logger.LogWarningMsg("one");
  logger.LogWarningMsg("two");
  logger.LogWarningMsg("three");
  logger.LogErrorMsg("bad");

  int infos = 9, errors = 9, warnings = 9, criticals = 9;
  logger.CountsByProcess(infos, errors, warnings, criticals, "", false);
  EXPECT_EQ(infos, 0);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 3);
  EXPECT_EQ(criticals, 0);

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
  logger.CountsByProcess(infos, errors, warnings, criticals, "x' or '1'='1", false);
  EXPECT_EQ(infos + errors + warnings + criticals, 0);
}

TEST_F(StorageTrxLoggerTest, SecondAltTransactionIsRefused) {
  TStorageTrxLogger logger(Db());
  logger.AltTrxBegin();
  try {
    logger.AltTrxBegin();
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Logger alt transaction already exists");
  }
  logger.AltTrxRollback();
  EXPECT_FALSE(logger.HasTransaction());
  EXPECT_NO_THROW(logger.AltTrxBegin());
}

}  // namespace
