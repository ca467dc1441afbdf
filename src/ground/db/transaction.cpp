/*
 * Runs a transaction from its start through its users and idle time to its end. EnsureStarted
 * turns the textual parameters into the engine's parameter block and stores the handle, whose
 * presence marks the transaction as active. Statements leave through RemoveUser, and the last one
 * to go triggers the auto stop action. End is the common path for commits and rollbacks, whether
 * asked for by the caller, by auto stop or by the idle timer. The public Transaction wraps this
 * implementation and adds the checks for being active.
 */
#include "ground/db/transaction.h"

#include <ibase.h>

#include <array>
#include <atomic>
#include <string_view>

#include "ground/db/database_error.h"
#include "ground/db/detail/statement_impl.h"
#include "ground/db/detail/transaction_impl.h"
#include "ground/db/engine_watch.h"
#include "ground/values/text_basics.h"

namespace db {

namespace detail {

namespace {

constexpr std::array<NamedTag, 12> TpbNames = {{
    {"concurrency", isc_tpb_concurrency},
    {"consistency", isc_tpb_consistency},
    {"read_committed", isc_tpb_read_committed},
    {"rec_version", isc_tpb_rec_version},
    {"no_rec_version", isc_tpb_no_rec_version},
    {"wait", isc_tpb_wait},
    {"nowait", isc_tpb_nowait},
    {"read", isc_tpb_read},
    {"write", isc_tpb_write},
    {"no_auto_undo", isc_tpb_no_auto_undo},
    {"ignore_limbo", isc_tpb_ignore_limbo},
    {"autocommit", isc_tpb_autocommit},
}};

void AddTpbItem(ParameterBlock& tpb, std::string_view param) {
  constexpr std::string_view lockTimeout = "lock_timeout=";
  // Needs at least one character after the "=": "lock_timeout=5" gives 5, while a bare
  // "lock_timeout=" goes on to the name table and is refused there.
  if (param.size() > lockTimeout.size() && SameText(param.substr(0, lockTimeout.size()), lockTimeout)) {
    std::string seconds(param.substr(lockTimeout.size()));
    tpb.Int(isc_tpb_lock_timeout, std::stoi(seconds));
    return;
  }
  if (const NamedTag* entry = FindNamedTag(TpbNames, param)) {
    tpb.Tag(entry->tag);
    return;
  }
  throw EDatabaseError("Unknown transaction parameter \"" + std::string(param) + "\"");
}

// Longer than the engine's deadlock scan (10 s by default), in which an
// embedded engine finds a killed program's locks and drops them.
std::atomic<int64_t> DefaultLockTimeoutSeconds{15};

// Whether the parameters leave the transaction waiting for locks without a
// timeout of their own.
bool WaitsWithoutTimeout(const std::vector<std::string>& params) {
  constexpr std::string_view lockTimeout = "lock_timeout=";
  // A list naming neither "nowait" nor a timeout counts as waiting, and so does an empty list.
  for (const std::string& param : params) {
    if (SameText(param, "nowait")) return false;
    if (param.size() > lockTimeout.size() &&
        SameText(std::string_view(param).substr(0, lockTimeout.size()), lockTimeout))
      return false;
  }
  return true;
}

const char* ActionName(TransactionAction action) {
  switch (action) {
    case TransactionAction::Commit:
      return "Commit";
    case TransactionAction::CommitRetaining:
      return "Commit retaining";
    case TransactionAction::Rollback:
      return "Rollback";
    case TransactionAction::RollbackRetaining:
      return "Rollback retaining";
    case TransactionAction::None:
      break;
  }
  return "None";
}

}  // namespace

TransactionImpl::TransactionImpl(Transaction& self, DatabaseImpl& database) : self(self), database(&database) {
  // Registers with the connection; the destructor takes the entry out again.
  database.transactions.insert(this);
}

TransactionImpl::~TransactionImpl() {
  // The timer's callback holds a bare pointer to this object, so it must be stopped before the
  // object goes.
  StopIdleTimer();
  if (!database) return;
  database->transactions.erase(this);
  for (ConnectionUser* user : database->statements) {
    // The cast relies on every entry of `statements` being a StatementImpl.
    auto* statement = static_cast<StatementImpl*>(user);
    if (statement->transaction == &self) {
      // Leaves no pointer to the destroyed transaction behind. The flag tells such a statement
      // apart from one that never had a transaction of its own.
      statement->transaction = nullptr;
      statement->transactionGone = true;
    }
  }
}

DatabaseImpl& TransactionImpl::Database() const {
  if (!database) throw EDatabaseError("The transaction's database no longer exists");
  return *database;
}

EventDispatcher::Clock::time_point TransactionImpl::Now() const {
  // Takes the dispatcher's time while there is a database, so that idle periods and timer due
  // times are measured on the same clock.
  return database ? database->dispatcher.Now() : EventDispatcher::Clock::now();
}

Firebird::ITransaction* TransactionImpl::Handle() const {
  if (!handle) throw EDatabaseError("Transaction is not active");
  return handle;
}

void TransactionImpl::EnsureStarted() {
  // Already started: the call changes nothing, and parameters set since then wait for the next
  // start.
  if (handle) return;
  DatabaseImpl& db = Database();
  ParameterBlock tpb(Firebird::IXpbBuilder::TPB);
  // With no parameters given, the transaction is a waiting, writing snapshot, and the default lock
  // timeout below applies to it too.
  if (params.empty()) {
    for (const char* name : {"concurrency", "wait", "write"}) AddTpbItem(tpb, name);
  }
  for (const std::string& param : params) AddTpbItem(tpb, param);
  // Loaded once, so the value tested is the value sent even if another thread changes the default
  // meanwhile. 0 or less adds no timeout.
  const int64_t lockTimeout = DefaultLockTimeoutSeconds.load();
  if (lockTimeout > 0 && WaitsWithoutTimeout(params)) tpb.Int(isc_tpb_lock_timeout, static_cast<int>(lockTimeout));
  EngineCall call(db);
  Status status;
  Firebird::ITransaction* started = db.Attachment()->startTransaction(status.get(), tpb.Length(), tpb.Buffer());
  db.CheckStatus(status);
  // Stored only after the status check, so a failed start does not count as active.
  handle = started;
  db.Trace(TraceFlag::Transaction, "Start transaction");
  Touch();
  if (idleTimeout.count() > 0) ArmIdleTimer(lastActivity + idleTimeout);
}

void TransactionImpl::RemoveUser(StatementImpl* statement) {
  // A statement that is not registered, or was already dropped by End, has no effect here and
  // cannot trigger the auto stop action.
  if (users.erase(statement) == 0 || !handle) return;
  Touch();
  // With autoStop None the transaction stays open after its last user has left.
  if (users.empty() && autoStop != TransactionAction::None) End(autoStop);
}

void TransactionImpl::End(TransactionAction action) {
  if (!handle || action == TransactionAction::None) return;
  DatabaseImpl& db = Database();
  const bool retaining = action == TransactionAction::CommitRetaining || action == TransactionAction::RollbackRetaining;
  if (!retaining) {
    // Cursors cannot outlive a full commit or rollback, so they are released first; the retaining
    // forms keep them and the users. The loop runs over a copy, so it does not depend on `users`
    // staying unchanged meanwhile.
    for (StatementImpl* statement : std::set(users)) statement->ReleaseCursor();
    users.clear();
  }
  EngineCall call(db);
  Status status;
  switch (action) {
    case TransactionAction::Commit:
      handle->commit(status.get());
      break;
    case TransactionAction::CommitRetaining:
      handle->commitRetaining(status.get());
      break;
    case TransactionAction::Rollback:
      handle->rollback(status.get());
      break;
    case TransactionAction::RollbackRetaining:
      handle->rollbackRetaining(status.get());
      break;
    case TransactionAction::None:
      break;
  }
  // When this raises, the handle stays set and the transaction still counts as active, so the
  // caller can try to roll back.
  db.CheckStatus(status);
  db.Trace(TraceFlag::Transaction, ActionName(action));
  if (retaining) {
    Touch();
  } else {
    handle = nullptr;  // commit and rollback release the handle
    StopIdleTimer();
  }
}

void TransactionImpl::OnDisconnect() {
  Abandon();
}

void TransactionImpl::Abandon() {
  if (!handle) return;
  // A shut-out connection's transaction is gone with it on the server.
  if (database && database->shutOut) {
    // No rollback is sent on this path; the handle is only let go.
    if (!database->OnServer()) handle->release();
    handle = nullptr;
    StopIdleTimer();
    return;
  }
  try {
    End(TransactionAction::Rollback);
  } catch (const EDatabaseError&) {
    // A failed rollback must not keep the handle or pass its error on, since the Transaction
    // destructor comes through here.
    handle->release();
    handle = nullptr;
    StopIdleTimer();
  }
}

void TransactionImpl::OnDatabaseDestroyed() {
  // Has to come before the pointer is cleared, because the timer is stopped through the database's
  // dispatcher.
  StopIdleTimer();
  database = nullptr;
}

void TransactionImpl::ArmIdleTimer(EventDispatcher::Clock::time_point due) {
  // Keeps at most one timer per transaction.
  StopIdleTimer();
  idleTimer = Database().dispatcher.StartTimer(due, [this] { IdleTimerFired(); });
}

void TransactionImpl::StopIdleTimer() {
  if (idleTimer && database) database->dispatcher.StopTimer(*idleTimer);
  idleTimer.reset();
}

void TransactionImpl::IdleTimerFired() {
  // This timer has fired, so its id is forgotten before a new one may be armed.
  idleTimer.reset();
  if (!handle || idleTimeout.count() <= 0) return;
  const auto now = Now();
  // Activity only moves lastActivity and leaves the timer alone. With a timeout of 60 s and
  // activity at 40 s, the timer fires at 60 s, finds 20 s of idleness and is armed again for 100
  // s.
  if (now - lastActivity < idleTimeout) {
    ArmIdleTimer(lastActivity + idleTimeout);
    return;
  }
  IdleTimeout report;
  report.idleFor = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastActivity);
  // Without an auto stop action the caller decides when the work ends, so the idle period is only
  // reported: the action is None and End returns at once.
  report.unitOpen = autoStop == TransactionAction::None;
  report.action = report.unitOpen ? TransactionAction::None : defaultAction;
  if (onIdle) onIdle(self, report);
  if (!handle) return;  // the handler ended it
  try {
    End(report.action);
  } catch (const EDatabaseError&) {
    // Traced by End(); the transaction stays as the engine left it.
  }
  // Still active after None, a retaining action or a failure: the idle period starts over, so the
  // next report comes a full timeout later.
  if (handle && idleTimeout.count() > 0) {
    Touch();
    ArmIdleTimer(lastActivity + idleTimeout);
  }
}

}  // namespace detail

void SetDefaultLockTimeout(std::chrono::seconds timeout) {
  // Read at each start, so transactions already running keep the timeout they began with.
  detail::DefaultLockTimeoutSeconds.store(timeout.count());
}

std::chrono::seconds DefaultLockTimeout() {
  return std::chrono::seconds(detail::DefaultLockTimeoutSeconds.load());
}

Transaction::Transaction(Database& database)
    : impl_(std::make_unique<detail::TransactionImpl>(*this, database.Impl())) {}

Transaction::~Transaction() {
  // Rolls back whatever is still open; the implementation's own destructor does not end the
  // transaction.
  impl_->Abandon();
}

void Transaction::SetParams(std::vector<std::string> params) {
  impl_->params = std::move(params);
}

const std::vector<std::string>& Transaction::Params() const {
  return impl_->params;
}

void Transaction::Start() {
  // EnsureStarted would silently accept an active transaction, so an explicit second start is
  // refused here.
  if (impl_->handle) throw EDatabaseError("Transaction is already active");
  impl_->EnsureStarted();
}

void Transaction::Commit() {
  // Called for its check alone: it raises when no transaction is active, where End would return
  // without a word. The three methods below do the same.
  impl_->Handle();
  impl_->End(TransactionAction::Commit);
}

void Transaction::CommitRetaining() {
  impl_->Handle();
  impl_->End(TransactionAction::CommitRetaining);
}

void Transaction::Rollback() {
  impl_->Handle();
  impl_->End(TransactionAction::Rollback);
}

void Transaction::RollbackRetaining() {
  impl_->Handle();
  impl_->End(TransactionAction::RollbackRetaining);
}

bool Transaction::Active() const {
  return impl_->handle != nullptr;
}

void Transaction::SetAutoStopAction(TransactionAction action) {
  impl_->autoStop = action;
}

TransactionAction Transaction::AutoStopAction() const {
  return impl_->autoStop;
}

void Transaction::SetDefaultAction(TransactionAction action) {
  impl_->defaultAction = action;
}

TransactionAction Transaction::DefaultAction() const {
  return impl_->defaultAction;
}

void Transaction::SetIdleTimer(std::chrono::milliseconds timeout) {
  impl_->idleTimeout = timeout;
  // An inactive transaction only keeps the value, and EnsureStarted arms the timer later.
  if (!impl_->handle) return;
  if (timeout.count() > 0) {
    // Counts from the last activity, not from now, so idle time already passed is included.
    impl_->ArmIdleTimer(impl_->lastActivity + timeout);
  } else {
    impl_->StopIdleTimer();
  }
}

std::chrono::milliseconds Transaction::IdleTimer() const {
  return impl_->idleTimeout;
}

void Transaction::SetOnIdleTimer(IdleHandler handler) {
  impl_->onIdle = std::move(handler);
}

}  // namespace db
