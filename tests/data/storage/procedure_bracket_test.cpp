/*
 * Tests the bracket that StartProcedures opens on the storage's shared transaction and that
 * ApplyProcedures commits or CancelProcedures rolls back. Work is inserted through the storage's
 * own queries, then checked both through the storage and as committed rows. The tests also cover a
 * bracket started twice, clearing of the cached models, the TProcedureWork guard and the idle
 * timer, which must leave a bracket's work alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "data/storage/work_guards.h"
#include "foundation/services/logging/log_file.h"
#include "ground/db/event_dispatcher.h"
#include "test_tables.h"

namespace {

class ProcedureBracketTest : public StorageTest {
 protected:
  // Work done through the shared transaction, as a stored procedure would.
  void Execute(const std::string& sql) {
    auto query = storage->GetNewIBSQL();
    query->SetSql(sql);
    query->Execute();
    query->Close();
  }
  // Counts through the storage, so unlike Committed it also sees work still pending in an open
  // bracket.
  int CountThroughStorage(const std::string& table) { return storage->CountRows(table, "1 = 1", false); }
};

TEST_F(ProcedureBracketTest, AppliedWorkCommitsAndCancelledWorkLeavesNothing) {
  storage->StartProcedures();
  Execute("insert into PARENTS (ID, PARENTID, TXT) values (1, 0, 'kept')");
  storage->ApplyProcedures(false);
  // A committed row reads as its columns joined by colons: ID 1, PARENTID 0, TXT 'kept'.
  EXPECT_EQ(Committed("PARENTS"), std::vector<std::string>{"1:0:kept"});

  storage->StartProcedures();
  Execute("insert into PARENTS (ID, PARENTID, TXT) values (2, 0, 'dropped')");
  EXPECT_EQ(CountThroughStorage("PARENTS"), 2) << "work is visible to reads inside the bracket";
  storage->CancelProcedures(false);
  // Cancelled work is gone at once: later reads do not see it, a later
  // bracket cannot commit it.
  EXPECT_FALSE(storage->Transaction().Active());
  EXPECT_EQ(CountThroughStorage("PARENTS"), 1);
  // An empty bracket is applied to show that the cancelled row 2 was not merely left waiting for
  // the next commit.
  storage->StartProcedures();
  storage->ApplyProcedures(false);
  EXPECT_EQ(Committed("PARENTS").size(), 1u);
}

TEST_F(ProcedureBracketTest, StartingAgainDiscardsEarlierWork) {
  storage->StartProcedures();
  Execute("insert into PARENTS (ID, PARENTID, TXT) values (1, 0, 'first')");
  // The second start rolls back row 1, so the later apply commits row 2 alone.
  storage->StartProcedures();
  Execute("insert into PARENTS (ID, PARENTID, TXT) values (2, 0, 'second')");
  storage->ApplyProcedures(false);
  ASSERT_EQ(Committed("PARENTS").size(), 1u);
  EXPECT_EQ(Committed("PARENTS")[0].substr(0, 2), "2:");
  // Once the bracket has ended, the automatic stop action must be rollback, or a later plain read
  // could end in a commit.
  EXPECT_EQ(storage->Transaction().AutoStopAction(), db::TransactionAction::Rollback);
}

TEST_F(ProcedureBracketTest, ClearsTheModelsOnlyWhenAsked) {
  storage->StartProcedures();
  Execute("insert into PARENTS (ID, PARENTID, TXT) values (1, 0, 'read')");
  storage->ApplyProcedures(false);
  // Reading to the end is what fills the Parents cache; the rows themselves are not used.
  auto readParents = [this] {
    TTestReader reader(*storage, storage->Parents, "select * from PARENTS");
    while (reader.MoveNext()) {
    }
  };
  readParents();
  storage->StartProcedures();
  storage->ApplyProcedures(false);
  // Applying with false keeps the cached row, while cancelling with true below empties both the
  // working and the snapshot collection.
  EXPECT_EQ(storage->Parents.Working->Count(), 1);
  storage->StartProcedures();
  storage->CancelProcedures(true);
  EXPECT_EQ(storage->Parents.Working->Count(), 0);
  EXPECT_EQ(storage->Parents.Snapshot->Count(), 0);
}

TEST_F(ProcedureBracketTest, GuardCancelsUnlessApplied) {
  {
    TProcedureWork work(*storage);
    Execute("insert into PARENTS (ID, PARENTID, TXT) values (1, 0, 'applied')");
    work.Apply();
  }
  // Row 2 goes in without trouble, then the second insert repeats key 1 and throws before Apply is
  // reached. The guard's destructor must then cancel the whole bracket, so row 2 vanishes too and
  // only row 1 from the first block remains.
  try {
    TProcedureWork work(*storage);
    Execute("insert into PARENTS (ID, PARENTID, TXT) values (2, 0, 'failed')");
    Execute("insert into PARENTS (ID, PARENTID, TXT) values (1, 0, 'duplicate')");
    work.Apply();
    FAIL() << "the duplicate key must fail";
  } catch (const std::exception&) {
  }
  EXPECT_FALSE(storage->Transaction().Active());
  EXPECT_EQ(storage->Transaction().AutoStopAction(), db::TransactionAction::Rollback);
  ASSERT_EQ(Committed("PARENTS").size(), 1u);
  EXPECT_EQ(Committed("PARENTS")[0].substr(0, 2), "1:");
}

TEST_F(ProcedureBracketTest, IdleTimeoutKeepsOpenWorkAndLogsARolledBackRead) {
  db::testing::TempFolder logs;
  // Sends the log to a temporary folder, so the search at the end reads only what this test
  // caused.
  LogFileName = logs.File("storage.log");
  storage->Transaction().SetIdleTimer(std::chrono::milliseconds(50));
  // Sleeps three times the 50 ms timer so that it has surely run out, then dispatches on this
  // thread, because the timeout takes effect only when the main dispatcher runs its pending
  // events.
  auto waitIdle = [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    db::MainDispatcher().WaitForPending(std::chrono::milliseconds(200));
    db::MainDispatcher().DispatchPending();
  };

  storage->StartProcedures();
  Execute("insert into PARENTS (ID, PARENTID, TXT) values (1, 0, 'open')");
  waitIdle();
  EXPECT_TRUE(storage->Transaction().Active()) << "work inside a bracket is never discarded";
  storage->ApplyProcedures(false);
  EXPECT_EQ(Committed("PARENTS").size(), 1u);

  // A read left open holds the transaction in reading mode.
  auto reader = storage->GetNewQuery();
  // The reader is left unclosed on purpose: outside a bracket an idle transaction may be rolled
  // back even with a query open on it.
  reader->SetSql("select ID from PARENTS");
  reader->Execute();
  waitIdle();
  EXPECT_FALSE(storage->Transaction().Active());
  std::ifstream log(LogFileName);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Transaction rolled back automatically due to Idel Timout."), std::string::npos);
}

}  // namespace
