/*
 * Tests the base storage against a real server: the connection facts it reads and caches, the
 * defaults of its transactions and what happens when its connection sits idle. A derived storage
 * replaces the monotonic clock with one the test moves and counts server reads by watching the
 * statements prepared. Cached answers therefore show as counters that stay put, and forgotten ones
 * as counters that rise after a close or an idle disconnect.
 */
#include "foundation/services/storage/qor_ibx_models_storage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/services/logging/log_file.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/tdatetime.h"

namespace {

// A storage whose date-cache clock the test moves, counting the server reads.
class TClockedStorage : public TQorIbxModelsStorage {
 public:
  // Reads are recognised by their SQL text as they are prepared, so a cached answer, which
  // prepares nothing, leaves the counters unchanged.
  TClockedStorage() {
    Database().SetTrace(static_cast<db::TraceFlags>(db::TraceFlag::Prepare),
                        [this](db::TraceFlag, const std::string& text) {
                          if (text.find("current_date") != std::string::npos) ++dateReads;
                          if (text.find("select user") != std::string::npos) ++userReads;
                        });
  }
  // Closes while the counters are still alive, because the trace handler writes to them through
  // the captured pointer.
  ~TClockedStorage() override { Close(); }

  std::chrono::steady_clock::time_point MonotonicNow() const override { return now; }
  using TQorIbxModelsStorage::DatabaseIdleTimer;
  void Advance(double days) {
    // Days are turned into milliseconds, so 1.0 / 86400 moves the clock by 1000 ms.
    now += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, std::milli>(days * 86400000.0));
  }

  // The clock stands still except when Advance moves it, so real time spent in a test does not age
  // the cached date.
  std::chrono::steady_clock::time_point now{std::chrono::hours(1000)};
  int dateReads = 0;
  int userReads = 0;
};

class QorIbxModelsStorageTest : public db::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    db::testing::UseTestDatabase(storage.Database(), DatabasePath());
    storage.Open();
  }
  // The server's time of day now, as a fraction.
  double ServerTimeOfDay() { return TimeOf(storage.CurrentTimeStamp()); }

  TClockedStorage storage;
};

TEST_F(QorIbxModelsStorageTest, ReadsTheConnectionFactsOfTheServer) {
  EXPECT_GT(storage.CurrentConnectionID(), 0);
  EXPECT_EQ(storage.CurrentUser(), db::testing::TestUser);
  EXPECT_EQ(storage.Transaction().AutoStopAction(), db::TransactionAction::Rollback);
  EXPECT_EQ(storage.Transaction().DefaultAction(), db::TransactionAction::Rollback);
  EXPECT_EQ(storage.Transaction().IdleTimer(), std::chrono::milliseconds(300000));
  // The facts are read in transactions of their own.
  EXPECT_FALSE(storage.Transaction().Active());
  const TDateTime stamp = storage.CurrentTimeStamp();
  // The two values come from separate reads, so midnight may fall between them; a difference of
  // one day is allowed.
  EXPECT_NEAR(DateOf(stamp), storage.CurrentDate(), 1.0);
}

TEST_F(QorIbxModelsStorageTest, CachesTheServerDateOnTheMonotonicClock) {
  // The cached date must outlive a one-second step, and it is dropped at 0.97 of a day. Stopping
  // at 0.9 leaves 0.07 of a day, about 100 minutes, of room.
  if (ServerTimeOfDay() > 0.9) GTEST_SKIP() << "too close to the server's midnight";
  const TDateTime first = storage.CurrentDate();
  // The cached date carries no time of day.
  EXPECT_EQ(DateOf(first), first);
  storage.Advance(1.0 / 86400);  // a second later
  EXPECT_EQ(storage.CurrentDate(), first);
  EXPECT_EQ(storage.dateReads, 1);
  // Once the server's clock, advanced by the elapsed time, passes 0.97 of a
  // day, the date is read again.
  storage.Advance(1.0);
  storage.CurrentDate();
  EXPECT_EQ(storage.dateReads, 2);
}

TEST_F(QorIbxModelsStorageTest, TestDateAnswersWithoutAConnection) {
  storage.CurrentDate();
  storage.Close();
  // With the connection closed a server read is impossible, so this answer can only come from the
  // test date.
  storage.SetTestDate(EncodeDate(2004, 1, 5));
  EXPECT_EQ(storage.CurrentDate(), EncodeDate(2004, 1, 5));
  storage.Open();
  // Zero switches the test date off, and the next call asks the server again.
  storage.SetTestDate(0);
  storage.CurrentDate();
  EXPECT_EQ(storage.dateReads, 2) << "Close forgets when the date was read";
}

// The user name is read once per connection: repeated calls and a redundant SetActive(true) cost
// nothing, while closing and reopening brings the second read.
TEST_F(QorIbxModelsStorageTest, CloseAndOpenForgetTheUser) {
  storage.CurrentUser();
  storage.CurrentUser();
  EXPECT_EQ(storage.userReads, 1);
  storage.SetActive(true);  // already open: nothing happens
  storage.CurrentUser();
  EXPECT_EQ(storage.userReads, 1);
  storage.SetActive(false);
  EXPECT_FALSE(storage.Active());
  storage.SetActive(true);
  EXPECT_EQ(storage.CurrentUser(), db::testing::TestUser);
  EXPECT_EQ(storage.userReads, 2);
}

TEST_F(QorIbxModelsStorageTest, NewQueriesUseTheSharedTransactionUnlessGivenOne) {
  auto shared = storage.GetNewQuery();
  // Addresses are compared, since the query must use the storage's very own transaction, not one
  // set up alike.
  EXPECT_EQ(&shared->GetTransaction(), &storage.Transaction());
  auto own = storage.GetNewTransaction();
  EXPECT_EQ(own->AutoStopAction(), db::TransactionAction::Rollback);
  EXPECT_EQ(own->IdleTimer(), std::chrono::milliseconds(300000));
  // The transaction is passed as a plain pointer and stays owned by the test, so it is declared
  // before the query and outlives it.
  auto bound = storage.GetNewIBSQL(own.get());
  EXPECT_EQ(&bound->GetTransaction(), own.get());
}

// The connection's idle timer is the longest there is; shortened, it
// disconnects a connection left alone (never one holding work open), forgets
// the connection's facts and logs it, naming the timer of the sender or, told
// of no sender, of the storage's own database.
TEST_F(QorIbxModelsStorageTest, AnIdleConnectionIsDisconnectedAndLogged) {
  // The largest signed 32-bit number of milliseconds, nearly 25 days.
  EXPECT_EQ(storage.Database().IdleTimer(), std::chrono::milliseconds(2147483647));
  db::testing::TempFolder logs;
  LogFileName = logs.File("storage.log");
  auto logged = [] {
    std::ifstream log(LogFileName);
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
  };
  // Makes the first user read, so that the count of 2 further down proves the disconnect dropped
  // the cached name.
  storage.CurrentUser();
  storage.Database().SetIdleTimer(std::chrono::milliseconds(50));

  // With no automatic stop action the started transaction stays open, and 300 ms of dispatching,
  // six times the timer, must not close the connection.
  storage.Transaction().SetAutoStopAction(db::TransactionAction::None);
  storage.Transaction().Start();
  EXPECT_FALSE(db::testing::DispatchUntil(db::MainDispatcher(), std::chrono::milliseconds(300), [&] {
    return !storage.Active();
  })) << "open work keeps the connection";
  // Ending the transaction removes what held the connection, so the timer may now disconnect it.
  storage.Transaction().Rollback();
  storage.Transaction().SetAutoStopAction(db::TransactionAction::Rollback);

  // Five seconds is only a ceiling for slow machines; the timer itself is still 50 ms.
  ASSERT_TRUE(db::testing::DispatchUntil(db::MainDispatcher(), std::chrono::milliseconds(5000),
                                         [&] { return !storage.Active(); }));
  EXPECT_NE(
      logged().find("Database disconnected automatically due to Idel Timout.  Database Idle Timeout set to 50 ms"),
      std::string::npos)
      << logged();
  // The long timer is restored before reopening, or the connection could drop again during the
  // remaining checks. It is also the number the last message must show.
  storage.Database().SetIdleTimer(TQorIbxModelsStorage::DatabaseIdleTimeout);
  storage.Open();
  EXPECT_EQ(storage.CurrentUser(), db::testing::TestUser);
  EXPECT_EQ(storage.userReads, 2) << "the user is read again after the idle disconnect";

  // Calls the handler directly, without waiting for a timer; the derived class makes it public for
  // this.
  storage.DatabaseIdleTimer(nullptr);
  EXPECT_NE(logged().find("Database disconnected automatically due to Idel Timout.  TQorIbxModelsStorage Database "
                          "Idle Timeout set to 2147483647 ms"),
            std::string::npos)
      << logged();
}

}  // namespace
