/*
 * Checks that writing event log entries neither commits nor discards work pending in the tax
 * storage. The fixture leaves one uncommitted row in the storage's shared transaction and one
 * unsaved note in its cache, then the tests log through loggers built on the same database. Counts
 * taken on a second connection tell committed rows from pending ones, before and after the bracket
 * is applied or cancelled.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/rows/parcelnotes.h"
#include "data/storage/storage.h"
#include "foundation/services/eventlog/storage_logger.h"
#include "foundation/services/eventlog/storage_trx_logger.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/schema/tax_schema.h"

namespace {

// Loggers on the tax storage's connection while a procedure bracket holds
// work in the storage's shared transaction.
class EventLogStorageTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  void SetUp() override {
    DatabaseTest::SetUp();
    storage = std::make_unique<TStorage>();
    db::testing::UseTestDatabase(storage->Database(), DatabasePath());
    storage->Open();
    storage->StartProcedures();
    auto work = storage->GetNewIBSQL();
    work->SetSql("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (7, 'bracket work')");
    work->Execute();
    work->Close();
    // An edit of the unit of work, waiting in the caches.
    storage->ParcelnotesWorking->Add();
  }
  void TearDown() override {
    // The storage goes before the base fixture is torn down, since it works on that fixture's
    // database.
    storage.reset();
    DatabaseTest::TearDown();
  }

  // Rows of the table committed so far, counted on a connection of the test's own.
  int Committed(const std::string& table) {
    // A fresh transaction for each count lets it see what was committed since the last one.
    db::Transaction transaction(Db());
    db::Statement count(Db(), "select count(*) as N from " + table, &transaction);
    count.Execute();
    return count.FieldByName("N").AsInteger();
  }

  // The row with key 7 must be visible through the storage yet count as 0 on the other connection:
  // neither lost nor committed early.
  void ExpectBracketIntact() {
    EXPECT_TRUE(storage->Transaction().Active());
    EXPECT_EQ(storage->CountRows("SY_TEMP_DATA", "TEMPDATAID = 7", false), 1);
    EXPECT_EQ(Committed("SY_TEMP_DATA"), 0);
    EXPECT_EQ(storage->ParcelnotesWorking->Count(), 1);
  }

  std::unique_ptr<TStorage> storage;
};

TEST_F(EventLogStorageTest, EntryWrittenDuringABracketLeavesItsWorkPending) {
  TStorageLogger logger(storage->Database());
  logger.LogErrorMsg("Parcel 12-345 refused");
  // The entry is already committed while the bracket is still open, so it cannot have been written
  // in the shared transaction.
  EXPECT_EQ(Committed("SY_EVT_ENTRIES"), 1);
  ExpectBracketIntact();

  storage->ApplyProcedures(false);
  EXPECT_EQ(Committed("SY_TEMP_DATA"), 1);
  EXPECT_EQ(Committed("SY_EVT_ENTRIES"), 1);
}

TEST_F(EventLogStorageTest, EntriesOutliveACancelledBracket) {
  TStorageLogger logger(storage->Database());
  TStorageTrxLogger trxLogger(storage->Database());
  logger.LogInfoMsg("posting started");
  trxLogger.LogErrorMsg("posting failed");
  trxLogger.Commit();
  ExpectBracketIntact();

  storage->CancelProcedures(false);
  EXPECT_EQ(Committed("SY_TEMP_DATA"), 0);
  // One entry from each logger remains, although the row inserted in the bracket is gone.
  EXPECT_EQ(Committed("SY_EVT_ENTRIES"), 2);
}

}  // namespace
