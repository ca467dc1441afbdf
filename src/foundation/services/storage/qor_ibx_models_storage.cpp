/*
 * Keeps one database connection with a shared default transaction, and answers questions about the
 * server from small cached facts. Open connects and reads the connection number at once; the user
 * and the date are read when first asked for, each through ReadServerRow in its own transaction.
 * The cached facts belong to one connection, so both Close and the idle disconnect clear them
 * through ForgetConnectionFacts. Idle handlers set up in the constructor call back into the
 * object, and the destructor detaches them before it closes.
 */
#include "foundation/services/storage/qor_ibx_models_storage.h"

#include "foundation/services/logging/log_file.h"

namespace {

constexpr double MillisecondsPerDay = 86400000.0;

// Each statement reads what is committed when it runs, so that a write
// which waited for another workstation's row goes on from what that one
// committed; a row another holds is waited for the lock timeout at most.
void ApplySharedTransactionSettings(db::Transaction& transaction) {
  transaction.SetParams({"read_committed", "rec_version", "wait", "write"});
  transaction.SetAutoStopAction(db::TransactionAction::Rollback);
  transaction.SetDefaultAction(db::TransactionAction::Rollback);
  transaction.SetIdleTimer(TQorIbxModelsStorage::TransactionIdleTimeout);
}

// Reads one row in a short transaction of its own, committed afterwards.
template <class Reader>
void ReadServerRow(db::Database& database, std::string_view sql, Reader read) {
  db::Transaction transaction(database);
  transaction.Start();
  {
    // The inner block ends the statement's life before the commit, so no open cursor or prepared
    // statement of this read is left when its transaction finishes.
    db::Statement query(database, sql, &transaction);
    query.Execute();
    read(query);
    query.Close();
  }
  transaction.Commit();
}

}  // namespace

TQorIbxModelsStorage::TQorIbxModelsStorage() : database_(std::make_unique<db::Database>()) {
  // Every kind of activity reaches the SQL monitor when the user turns the trace on.
  database_->SetMonitorFlags(db::AllTrace);
  database_->SetIdleTimer(DatabaseIdleTimeout);
  // Both idle handlers capture this, so they must not outlive the storage; the destructor removes
  // them.
  database_->SetOnIdleTimer([this](db::Database& sender) { DatabaseIdleTimer(&sender); });
  ApplySharedTransactionSettings(Transaction());
  Transaction().SetOnIdleTimer(
      [this](db::Transaction& sender, db::IdleTimeout& timeout) { TransactionIdleTimer(sender, timeout); });
}

TQorIbxModelsStorage::~TQorIbxModelsStorage() {
  // Timers and handlers go first, so that closing the connection cannot call back into an object
  // that is being destroyed. The shared transaction belongs to the database and is still reachable
  // here because database_ is released only after this body.
  database_->SetIdleTimer(std::chrono::milliseconds(0));
  database_->SetOnIdleTimer(nullptr);
  Transaction().SetAutoStopAction(db::TransactionAction::None);
  Transaction().SetIdleTimer(std::chrono::milliseconds(0));
  Transaction().SetOnIdleTimer(nullptr);
  try {
    // A subclass has closed itself in its own destructor; this closes the connection.
    TQorIbxModelsStorage::Close();
  } catch (const std::exception& error) {
    // An exception leaving a destructor would end the program, so a failed disconnect is only
    // logged.
    LogException(error);
  }
}

bool TQorIbxModelsStorage::GetActive() const {
  return database_->Connected();
}

void TQorIbxModelsStorage::SetActive(bool value) {
  if (value == GetActive()) return;
  if (value) {
    Open();
  } else {
    Close();
  }
}

void TQorIbxModelsStorage::Open() {
  // Reopening goes through Close, which resets connectionID_ to 0; without that,
  // CurrentConnectionID below would return the number of the previous connection.
  if (GetActive()) Close();
  database_->Connect();
  CurrentConnectionID();
}

void TQorIbxModelsStorage::Close() {
  if (!database_->Connected()) return;
  database_->Disconnect();
  // Runs only after Disconnect has returned; if that throws, the cached facts stay as they were.
  ForgetConnectionFacts();
}

void TQorIbxModelsStorage::ForgetConnectionFacts() {
  connectionID_ = 0;
  userName_.clear();
  dateRead_ = false;
}

int TQorIbxModelsStorage::CurrentConnectionID() {
  // 0 stands for "not read yet", so the query runs once per connection until ForgetConnectionFacts
  // resets the number.
  if (connectionID_ == 0) {
    ReadServerRow(*database_, "select current_connection\n  from rdb$database ",
                  [this](db::Statement& q) { connectionID_ = q.Fields(0).AsInteger(); });
  }
  return connectionID_;
}

std::string TQorIbxModelsStorage::CurrentUser() {
  // An empty name means "not read yet" and leads to a query.
  if (userName_.empty()) {
    ReadServerRow(*database_, "select user from RDB$DATABASE",
                  [this](db::Statement& q) { userName_ = q.Fields(0).AsString(); });
  }
  return userName_;
}

TDateTime TQorIbxModelsStorage::CurrentDate() {
  // A test date wins over cache and server and needs no connection. CurrentTimeStamp does not look
  // at it.
  if (testDate_ != 0) return testDate_;
  if (dateRead_) {
    // Elapsed milliseconds become a fraction of a day to match dateValidFor_: 6 hours are 21600000
    // ms, which gives 0.25.
    const double elapsedDays =
        std::chrono::duration<double, std::milli>(MonotonicNow() - dateReadAt_).count() / MillisecondsPerDay;
    if (elapsedDays < dateValidFor_) return serverDate_;
  }
  // Cleared before the query and set again only after it succeeds, so a failed read leaves no date
  // that a later call would take as valid.
  dateRead_ = false;
  ReadServerRow(*database_, "select current_date, current_time from RDB$DATABASE", [this](db::Statement& q) {
    serverDate_ = q.Fields(0).AsDateTime();
    // The remaining trust is counted from the server's time of day. Read at 18:00 (0.75), the date
    // holds for 0.22 days, about 5 hours 17 minutes, until 23:16:48. Read later than that, the
    // value is negative and every call asks the server again until after midnight, so the cached
    // date does not run past the change of day.
    dateValidFor_ = DateTrustedUntil - TimeOf(q.Fields(1).AsDateTime());
  });
  dateReadAt_ = MonotonicNow();
  dateRead_ = true;
  return serverDate_;
}

TDateTime TQorIbxModelsStorage::CurrentTimeStamp() {
  TDateTime stamp = 0;
  ReadServerRow(*database_, "select current_timestamp from RDB$DATABASE",
                [&stamp](db::Statement& q) { stamp = q.Fields(0).AsDateTime(); });
  return stamp;
}

std::unique_ptr<db::Statement> TQorIbxModelsStorage::GetNewQuery(db::Transaction* transaction) {
  return std::make_unique<db::Statement>(*database_, transaction ? transaction : &Transaction());
}

std::unique_ptr<db::Statement> TQorIbxModelsStorage::GetNewIBSQL(db::Transaction* transaction) {
  return GetNewQuery(transaction);
}

std::unique_ptr<db::Transaction> TQorIbxModelsStorage::GetNewTransaction() {
  auto transaction = std::make_unique<db::Transaction>(*database_);
  // The new transaction gets the same idle timeout, but TransactionIdleTimer is attached to the
  // shared transaction only.
  ApplySharedTransactionSettings(*transaction);
  return transaction;
}

void TQorIbxModelsStorage::DatabaseIdleTimer(db::Database* sender) {
  // The next connection gets another number, so the old facts must go before anything can ask for
  // them.
  ForgetConnectionFacts();
  if (sender != nullptr) {
    LogFmt("Database disconnected automatically due to Idel Timout.  Database Idle Timeout set to %lld ms",
           static_cast<long long>(sender->IdleTimer().count()));
  } else {
    LogFmt(
        "Database disconnected automatically due to Idel Timout.  TQorIbxModelsStorage Database Idle Timeout set to "
        "%lld ms",
        static_cast<long long>(database_->IdleTimer().count()));
  }
}

void TQorIbxModelsStorage::TransactionIdleTimer(db::Transaction& sender, db::IdleTimeout& timeout) {
  // Rolling back here would lose the uncommitted work of an open unit, so the timer is told to do
  // nothing.
  if (timeout.unitOpen) {
    timeout.action = db::TransactionAction::None;
    return;
  }
  // The handler does not roll back itself; it hands its decision back through timeout.action.
  timeout.action = db::TransactionAction::Rollback;
  LogFmt("Transaction rolled back automatically due to Idel Timout.  Transaction Idle Timeout set to %lld ms",
         static_cast<long long>(sender.IdleTimer().count()));
}

std::chrono::steady_clock::time_point TQorIbxModelsStorage::MonotonicNow() const {
  return std::chrono::steady_clock::now();
}
