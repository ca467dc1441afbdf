#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "foundation/services/model/custom_model_storage.h"
#include "ground/values/tdatetime.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

// The model storage on one database connection (SQL dialect 3, no login
// prompt). The connection's default transaction is the storage's shared
// transaction: it rolls back when a read ends and after five minutes idle.
// It reads committed rows and waits for a row another transaction holds no
// longer than the lock timeout (db::DefaultLockTimeout).
// The owner sets the database name and the connection parameters on
// Database() before Open.
//
// The server's connection number, user and date are cached; they are read in
// short transactions of their own and never touch the shared one.
class TQorIbxModelsStorage : public TCustomModelStorage {
 public:
  static constexpr std::chrono::milliseconds TransactionIdleTimeout{300000};
  // The connection's own idle timer: the longest a timer waits, so that in
  // practice it never fires.
  static constexpr std::chrono::milliseconds DatabaseIdleTimeout{2147483647};
  // The cached server date is trusted until the server's time of day,
  // advanced by the elapsed time, reaches this fraction of a day.
  static constexpr double DateTrustedUntil = 0.97;

  TQorIbxModelsStorage();
  ~TQorIbxModelsStorage() override;

  bool GetActive() const override;
  void SetActive(bool value) override;
  void ApplyUpdates() override {}
  void CancelUpdates() override {}
  // Disconnects and forgets the connection number, user and date read time.
  void Close() override;
  // Closes first when open, connects and reads the connection number.
  void Open() override;

  db::Database& Database() { return *database_; }
  db::Transaction& Transaction() { return database_->DefaultTransaction(); }

  int CurrentConnectionID();
  std::string CurrentUser();
  // The test date when one is set, else the server's current date (cached).
  TDateTime CurrentDate();
  // Read on every call.
  TDateTime CurrentTimeStamp();
  // 0 turns the test date off.
  void SetTestDate(TDateTime value) { testDate_ = value; }
  TDateTime TestDate() const { return testDate_; }

  // A statement on the connection, bound to `transaction` (the shared one
  // when null). The caller frees it.
  std::unique_ptr<db::Statement> GetNewQuery(db::Transaction* transaction = nullptr);
  std::unique_ptr<db::Statement> GetNewIBSQL(db::Transaction* transaction = nullptr);
  // A transaction on the connection with the shared one's settings; the
  // caller starts, ends and frees it.
  std::unique_ptr<db::Transaction> GetNewTransaction();

 protected:
  // Runs after the connection was disconnected for being idle for its
  // timeout, and logs it. Sender is the database that fired, or nullptr for
  // the storage's own.
  virtual void DatabaseIdleTimer(db::Database* sender);
  // Runs when the shared transaction has been idle for its timeout. Work held
  // open by a procedure bracket or unit of work is never ended here; an idle
  // reading transaction is rolled back and the log says so.
  virtual void TransactionIdleTimer(db::Transaction& sender, db::IdleTimeout& timeout);

  // The clock that ages the cached server date; steady, so that a change of
  // the wall clock cannot make a stale date look fresh.
  virtual std::chrono::steady_clock::time_point MonotonicNow() const;

 private:
  void ForgetConnectionFacts();

  std::unique_ptr<db::Database> database_;
  int connectionID_ = 0;
  std::string userName_;
  std::chrono::steady_clock::time_point dateReadAt_{};
  bool dateRead_ = false;
  double dateValidFor_ = 0;  // days
  TDateTime serverDate_ = 0;
  TDateTime testDate_ = 0;
};
