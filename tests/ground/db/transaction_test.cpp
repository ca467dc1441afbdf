/*
 * Checks when a transaction starts, what ends it, and which rows survive. Insert writes through
 * the transaction under test, while VisibleRows counts from a separate one, so a count reflects
 * committed work only. On top of plain commit and rollback, the tests cover scopes, auto stop once
 * no statement uses the transaction, destruction, disconnecting and the idle timer. The timer acts
 * only when the database's dispatcher is run, so those tests have to pump it.
 */
#include "ground/db/transaction.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ground/db/database_error.h"
#include "ground/db/event_dispatcher.h"
#include "ground/db/statement.h"
#include "ground/db/transaction_scope.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/dbtesting/test_database.h"

namespace db {
namespace {

using namespace std::chrono_literals;
using testing::DispatchUntil;

class TransactionTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Db().ExecuteImmediate("create table T (N integer)");
  }

  // The statement is destroyed on return, so afterwards it no longer counts as a user of tx. With
  // an auto stop action set, that alone can end the transaction. A tx that isn't active is started
  // by the execute.
  void Insert(Transaction& tx, int n) {
    Statement insert(Db(), "insert into T (N) values (:n)", &tx);
    insert.ParamByName("n").SetInt32(n);
    insert.Execute();
  }

  // Counts the rows that a fresh committed-read transaction sees.
  int VisibleRows() {
    Transaction reader(Db());
    // With rec_version the reader takes the last committed version of a row that another
    // transaction has changed, so open work in a test neither blocks nor fails the count.
    reader.SetParams({"read_committed", "rec_version", "nowait", "read"});
    Statement count(Db(), "select count(*) from T", &reader);
    count.Execute();
    return count.Fields(0).AsInteger();
  }
};

TEST_F(TransactionTest, AScopeAppliesItsWorkWholeOrNotAtAll) {
  Transaction tx(Db());
  {
    TransactionScope work(tx);
    EXPECT_TRUE(tx.Active());
    Insert(tx, 1);
    work.Commit();
  }
  EXPECT_EQ(VisibleRows(), 1);

  // The exception leaves the block before any Commit, so the scope's destructor rolls row 2 back
  // during unwinding.
  EXPECT_THROW(
      {
        TransactionScope work(tx);
        Insert(tx, 2);
        throw std::runtime_error("failed half way");
      },
      std::runtime_error);
  EXPECT_FALSE(tx.Active());
  EXPECT_EQ(VisibleRows(), 1);

  Insert(tx, 3);  // work already open joins the scope
  {
    TransactionScope work(tx);
    Insert(tx, 4);
  }
  EXPECT_FALSE(tx.Active());
  EXPECT_EQ(VisibleRows(), 1) << "a scope left without Commit takes the joined work along";
}

TEST_F(TransactionTest, CommittedWorkStaysAndRolledBackWorkLeavesNothing) {
  Transaction tx(Db());
  tx.SetParams({"read_committed", "rec_version", "nowait"});
  Insert(tx, 1);
  Insert(tx, 2);
  EXPECT_EQ(VisibleRows(), 0) << "uncommitted work is not visible to others";
  tx.Commit();
  EXPECT_FALSE(tx.Active());
  EXPECT_EQ(VisibleRows(), 2);

  Insert(tx, 3);
  Insert(tx, 4);
  EXPECT_TRUE(tx.Active()) << "a statement starts the transaction it needs";
  tx.Rollback();
  EXPECT_EQ(VisibleRows(), 2);

  // Retaining commits row 5, making three, yet keeps the transaction active. RollbackRetaining
  // then drops row 6 alone, which leaves the last Commit nothing to add.
  Insert(tx, 5);
  tx.CommitRetaining();
  EXPECT_TRUE(tx.Active());
  EXPECT_EQ(VisibleRows(), 3);
  Insert(tx, 6);
  tx.RollbackRetaining();
  EXPECT_TRUE(tx.Active());
  tx.Commit();
  EXPECT_EQ(VisibleRows(), 3);
}

TEST_F(TransactionTest, ParametersAreCheckedByName) {
  Transaction tx(Db());
  // SetParams takes the unknown name without complaint; it is rejected at Start. Names are matched
  // without regard to case, and a value follows an equals sign.
  tx.SetParams({"read_committed", "sometimes"});
  EXPECT_THROW(tx.Start(), EDatabaseError);
  tx.SetParams({"Read_Committed", "REC_VERSION", "lock_timeout=5"});
  EXPECT_NO_THROW(tx.Start());
  // Starting a transaction that is already active is an error, not a no-op.
  EXPECT_THROW(tx.Start(), EDatabaseError);
}

TEST_F(TransactionTest, AutoStopEndsTheTransactionWhenNoStatementUsesIt) {
  Transaction tx(Db());
  tx.SetAutoStopAction(TransactionAction::Rollback);
  {
    Statement insert(Db(), "insert into T (N) values (1)", &tx);
    insert.Execute();
    Statement read(Db(), "select N from T", &tx);
    read.Execute();
    EXPECT_FALSE(read.Eof()) << "a read in the same transaction sees the change";
    // Closing releases only this statement. The insert has been executed but not closed, so it
    // holds the transaction until the block ends; the rollback then removes its row.
    read.Close();
    EXPECT_TRUE(tx.Active()) << "the insert statement still uses it";
  }
  EXPECT_FALSE(tx.Active());
  EXPECT_EQ(VisibleRows(), 0);

  // Work mode: the owner holds the transaction open across statements.
  tx.SetAutoStopAction(TransactionAction::None);
  Insert(tx, 1);
  EXPECT_TRUE(tx.Active());
  tx.Commit();
  EXPECT_EQ(VisibleRows(), 1);
}

TEST_F(TransactionTest, EndingTheTransactionClosesItsCursors) {
  Insert(Db().DefaultTransaction(), 1);
  Insert(Db().DefaultTransaction(), 2);
  Statement read(Db(), "select N from T");
  read.Execute();
  EXPECT_FALSE(read.Eof());
  // The commit closes the cursor under an open statement. The reader then finds itself at the end,
  // and Next returns false instead of throwing.
  Db().DefaultTransaction().Commit();
  EXPECT_TRUE(read.Eof());
  EXPECT_FALSE(read.Next());
  read.Execute();  // starts the default transaction again
  EXPECT_FALSE(read.Eof());
}

TEST_F(TransactionTest, DestroyingOrDisconnectingRollsBack) {
  {
    Transaction tx(Db());
    Insert(tx, 1);
  }
  EXPECT_EQ(VisibleRows(), 0);
  // Declared outside the block so that it outlives the transaction it is pointed at.
  Statement orphan(Db(), "select count(*) from T");
  {
    Transaction gone(Db());
    orphan.SetTransaction(&gone);
    orphan.Execute();
  }
  EXPECT_THROW(orphan.Execute(), EDatabaseError) << "its transaction no longer exists";

  Insert(Db().DefaultTransaction(), 2);
  // Disconnecting rolls back the pending row 2 but leaves the default transaction object in place,
  // inactive.
  Db().Disconnect();
  EXPECT_FALSE(Db().DefaultTransaction().Active());
  Db().Connect();
  EXPECT_EQ(VisibleRows(), 0);
}

TEST_F(TransactionTest, IdleTimerRollsBackReadingWorkButAsksBeforeEndingAnOpenUnit) {
  Transaction tx(Db());
  tx.SetIdleTimer(50ms);
  std::vector<IdleTimeout> reports;
  // The handler copies the report and leaves its action alone, so the default for the state of the
  // transaction applies.
  tx.SetOnIdleTimer([&](Transaction&, IdleTimeout& report) { reports.push_back(report); });

  // Cancelled work (left pending with auto stop set): rolled back by the default action.
  tx.Start();
  Insert(tx, 1);
  // Set after the insert on purpose: set earlier, the end of the statement inside Insert would
  // already have rolled the transaction back, with nothing left for the timer.
  tx.SetAutoStopAction(TransactionAction::Rollback);
  ASSERT_TRUE(DispatchUntil(Db().Dispatcher(), 5s, [&] { return !tx.Active(); }));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(reports[0].unitOpen);
  EXPECT_GE(reports[0].idleFor, 50ms);
  EXPECT_EQ(VisibleRows(), 0);

  // An open unit of work stays open and is reported again after each period.
  reports.clear();
  tx.SetAutoStopAction(TransactionAction::None);
  tx.Start();
  Insert(tx, 2);
  // Waiting for a second report proves that the timer is armed again after the first.
  ASSERT_TRUE(DispatchUntil(Db().Dispatcher(), 5s, [&] { return reports.size() >= 2; }));
  EXPECT_TRUE(reports[0].unitOpen);
  EXPECT_EQ(reports[0].action, TransactionAction::None);
  EXPECT_TRUE(tx.Active());

  // The owner decides: here it commits.
  tx.SetOnIdleTimer([](Transaction&, IdleTimeout& report) { report.action = TransactionAction::Commit; });
  ASSERT_TRUE(DispatchUntil(Db().Dispatcher(), 5s, [&] { return !tx.Active(); }));
  EXPECT_EQ(VisibleRows(), 1);
}

// On a clock the test moves: a statement used every 100 ms keeps a 150 ms
// idle timer away; once left alone for 150 ms the transaction is ended.
TEST_F(TransactionTest, ActivityPostponesTheIdleTimer) {
  EventDispatcher::Clock::time_point now = EventDispatcher::Clock::now();
  // The dispatcher reads the local variable through a reference, so time passes only where the
  // test adds to it and the limits can be checked to the millisecond.
  EventDispatcher dispatcher([&now] { return now; });
  Database database(dispatcher);
  UseTestDatabase(database, DatabasePath());
  database.Connect();
  Transaction tx(database);
  tx.SetAutoStopAction(TransactionAction::Rollback);
  tx.SetIdleTimer(150ms);
  tx.Start();
  Statement read(database, "select count(*) from T", &tx);
  // Six rounds cover 600 ms, four times the limit. The last use is at 500 ms and the loop leaves
  // the clock at 600, so 49 ms more makes 149 and one more makes 150.
  for (int i = 0; i < 6; ++i) {
    read.Execute();  // keeps the transaction in use and busy
    now += 100ms;
    dispatcher.DispatchPending();
    ASSERT_TRUE(tx.Active()) << "at " << (i + 1) * 100 << " ms";
  }
  now += 49ms;  // 149 ms since the last use
  dispatcher.DispatchPending();
  EXPECT_TRUE(tx.Active()) << "1 ms short of the idle time";
  now += 1ms;
  dispatcher.DispatchPending();
  EXPECT_FALSE(tx.Active()) << "idle for 150 ms";

  tx.Start();
  read.Execute();
  // The clock hasn't moved since Start, so it is the close, not the idle timer, that ends the
  // transaction.
  read.Close();
  EXPECT_FALSE(tx.Active()) << "auto stop once no statement uses it";
}

}  // namespace
}  // namespace db
