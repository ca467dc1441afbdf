/*
 * Runs a Firebird connection through its whole life: opening or creating, telling failures in
 * words, ending it when idle, closing it, and clearing transactions left in limbo. Database
 * forwards to DatabaseImpl, which holds the attachment, its parameters and the flags about its
 * loss. The events, statements and transactions registered there are told before the attachment
 * goes. Attaches that may hang run on detached threads sharing a reference-counted block with the
 * caller. Name and parameters are read when a connection is opened, so they have to be set before
 * Connect or CreateDatabase.
 */
#include "ground/db/database.h"

#include <fcntl.h>
#include <unistd.h>

#include <ibase.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "ground/db/connection_loss.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/detail/database_impl.h"
#include "ground/db/detail/transaction_impl.h"
#include "ground/db/engine_file_claim.h"
#include "ground/db/engine_watch.h"
#include "ground/db/restore_resume.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace db {

namespace detail {

// Does not return null: callers rely on the throw as their check that the database is connected.
Firebird::IAttachment* DatabaseImpl::Attachment() const {
  if (!attachment) throw EDatabaseError("Database \"" + name + "\" is not connected");
  return attachment;
}

namespace {

// The SQL monitor: its kinds are read without a lock on every check; the hook
// is swapped and called under the lock.
std::atomic<TraceFlags> monitorKinds{NoTrace};
// Recursive because the hook is called with the lock held: a hook whose own work is reported on
// the same thread would otherwise deadlock.
std::recursive_mutex monitorLock;
TraceHook monitorHook;

}  // namespace

bool MonitorWants(TraceFlag kind) {
  return HasTraceFlag(monitorKinds.load(std::memory_order_relaxed), kind);
}

void ReportToMonitor(TraceFlag kind, const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(monitorLock);
  // The kinds are checked again under the lock, since SetSqlMonitor may have changed them after
  // the caller's unlocked check.
  if (monitorHook && MonitorWants(kind)) monitorHook(kind, text);
}

// Feeds two listeners, each with its own filter: this connection's hook, and the process-wide
// monitor, which must want the kind as well.
void DatabaseImpl::Trace(TraceFlag kind, const std::string& text) const {
  if (traceHook && HasTraceFlag(traceFlags, kind)) traceHook(kind, text);
  if (HasTraceFlag(monitorFlags, kind)) ReportToMonitor(kind, text);
}

void DatabaseImpl::NotifyUsers(void (ConnectionUser::*notice)()) {
  // Statements are told before transactions, so that they let go before the transactions they run
  // in.
  for (auto* users : {&events, &statements, &transactions}) {
    // Walks a copy of the set, because a notice may lead a user to take itself out of the
    // original.
    for (ConnectionUser* user : std::set(*users)) (user->*notice)();
  }
}

void DatabaseImpl::DropConnectionObjects() {
  // Moved out first: a dropped object may still reach this connection.
  std::map<const void*, std::shared_ptr<ConnectionScoped>> dropped;
  dropped.swap(connectionObjects);
  dropped.clear();
}

void DatabaseImpl::ArmIdleTimer(EventDispatcher::Clock::time_point due) {
  // At most one idle timer exists per connection; arming replaces the earlier one.
  StopIdleTimer();
  idleTimer = dispatcher.StartTimer(due, [this] { IdleTimerFired(); });
}

void DatabaseImpl::StopIdleTimer() {
  if (idleTimer) dispatcher.StopTimer(*idleTimer);
  idleTimer.reset();
}

void DatabaseImpl::IdleTimerFired() {
  // This timer has fired and its number is spent; forgetting it keeps StopIdleTimer from stopping
  // it later.
  idleTimer.reset();
  if (!attachment || idleTimeout.count() <= 0) return;
  const auto now = dispatcher.Now();
  // Work held open is never cut off: the connection is idle only without it.
  for (ConnectionUser* user : transactions)
    if (static_cast<TransactionImpl*>(user)->handle != nullptr) Touch();
  // Work done since the timer was armed moves the end back. With a timeout of 10 minutes and the
  // last activity at minute 7, the timer firing at minute 10 sees 3 idle minutes and is armed
  // again for minute 17.
  if (now - lastActivity < idleTimeout) {
    ArmIdleTimer(lastActivity + idleTimeout);
    return;
  }
  try {
    self.Disconnect();
  } catch (const EDatabaseError&) {
    // Traced by Disconnect(); the connection is let go either way.
  }
  // Called after a failed disconnect too, since the connection is gone in both cases.
  if (onIdle) onIdle(self);
}

namespace {

std::mutex ExplainerMutex;

// A function-local static is built on first use, so an explainer can be installed even while other
// static objects are being set up.
ShutOutExplainer& InstalledExplainer() {
  static ShutOutExplainer explainer;
  return explainer;
}

// Set while the explainer runs on this thread: its own attachment's errors
// are not explained again.
thread_local bool Explaining = false;

}  // namespace

// Replaces the error with the explainer's words, or returns normally when there are none, and Fail
// then goes on with the engine's error. The explainer is asked once per connection; its answer is
// kept for the errors that follow.
void DatabaseImpl::ExplainShutOut(const EDatabaseError& error) const {
  if (!shutOutAsked && !Explaining) {
    ShutOutExplainer explainer;
    {
      std::lock_guard lock(ExplainerMutex);
      // Copied under the lock and run outside it, so a slow explainer does not hold up other
      // threads.
      explainer = InstalledExplainer();
    }
    if (explainer) {
      // Set before the call, so an explainer that throws is not asked again on this connection
      // either.
      shutOutAsked = true;
      Explaining = true;
      try {
        ShutOutReason reason = explainer(self);
        shutOutWords = std::move(reason.words);
        shutOutException = std::move(reason.exceptionName);
      } catch (const std::exception&) {
        // Not told: the engine's words stand.
      }
      Explaining = false;
    }
  }
  if (shutOutWords.empty()) return;
  // The codes and the SQL stay those of the engine's error, so callers that test them still work;
  // only the words and the exception name change.
  EDatabaseError::Details details;
  details.sqlCode = error.SqlCode();
  details.gdsCode = error.GdsCode();
  details.exceptionName = shutOutException;
  details.exceptionMessage = shutOutWords;
  details.sql = error.Sql();
  throw EDatabaseError(shutOutWords, std::move(details));
}

namespace {

// A row written by a transaction prepared in two phases and left (in limbo)
// refuses every reader: said in words, naming who ends it.
void RaiseLimboInWords(const EDatabaseError& error) {
  const std::string text = error.what();
  const std::string limbo = " is stuck in limbo";
  const size_t end = text.find(limbo);
  if (end == std::string::npos) return;
  const std::string from = "from transaction ";
  // Searches backwards from the limbo phrase for the nearest match: "from transaction 123 is stuck
  // in limbo" gives "123". If the phrase is absent, the message is built without a number.
  const size_t start = text.rfind(from, end);
  const std::string number =
      start == std::string::npos ? "" : text.substr(start + from.size(), end - start - from.size());
  throw EDatabaseError(
      "A posting or change that a workstation prepared and left unfinished holds what this needs" +
          (number.empty() ? std::string() : " (the database's transaction " + number + ")") +
          ". A security administrator ends it by opening the database or saving the users, groups and rights; then "
          "try again.",
      EDatabaseError::Details{error.SqlCode(), error.GdsCode(), error.ExceptionName(), error.ExceptionMessage(),
                              error.Sql()});
}

}  // namespace

// Raises a failed status as an exception. The loss flags are set and the engine's own words traced
// first, because the two steps after that may throw a reworded error in its place. When neither
// does, the original error goes on.
void DatabaseImpl::Fail(Status& status, std::string_view sql) const {
  try {
    status.Raise(sql);
  } catch (const EDatabaseError& error) {
    constexpr intptr_t AttachmentShutDown = 335544856;  // isc_att_shutdown
    if (error.GdsCode() == AttachmentShutDown) shutOut = true;
    if (error.IsConnectionLost()) connectionLost = true;
    if (Tracing(TraceFlag::Error)) Trace(TraceFlag::Error, std::string("Error: ") + error.what());
    // After the shut-out, a server answers the calls that follow as a lost
    // connection: the same words.
    if (shutOut && error.IsConnectionLost()) ExplainShutOut(error);
    RaiseLimboInWords(error);
    throw;
  }
}

}  // namespace detail

namespace {

// Connection parameters by name and their DPB tags.
constexpr std::array<detail::NamedTag, 7> DpbNames = {{
    {"user_name", isc_dpb_user_name},
    {"password", isc_dpb_password},
    {"sql_role_name", isc_dpb_sql_role_name},
    {"lc_ctype", isc_dpb_lc_ctype},
    {"config", isc_dpb_config},                  // per-database settings of firebird.conf
    {"force_write", isc_dpb_force_write},        // "1" or "0", kept in the database
    {"no_db_triggers", isc_dpb_no_db_triggers},  // "1": the database's triggers do not run (SYSDBA, owner, RDB$ADMIN)
}};

const detail::NamedTag& FindDpbName(std::string_view name) {
  if (const detail::NamedTag* entry = detail::FindNamedTag(DpbNames, name)) return *entry;
  // An unknown name is refused here, so a misspelt parameter shows up when it is set and not as a
  // silently missing setting.
  throw EDatabaseError("Unknown connection parameter \"" + std::string(name) + "\"");
}

void FillConnectParams(detail::ParameterBlock& dpb, const std::map<std::string, std::string>& params) {
  for (const auto& [name, value] : params) {
    const unsigned char tag = FindDpbName(name).tag;
    // These two tags carry a number, and only "0" and "1" are accepted for them; the others are
    // passed on as text.
    if (tag != isc_dpb_force_write && tag != isc_dpb_no_db_triggers) {
      dpb.String(tag, value);
    } else if (value == "0" || value == "1") {
      dpb.Int(tag, value == "1");
    } else {
      throw EDatabaseError("The connection parameter \"" + name + "\" is \"0\" or \"1\", not \"" + value + "\"");
    }
  }
  // The default matches the character set CreateDatabase gives a new database.
  if (!params.contains("lc_ctype")) dpb.String(isc_dpb_lc_ctype, "ISO8859_1");
}

}  // namespace

Database::Database(EventDispatcher& dispatcher) : impl_(std::make_unique<detail::DatabaseImpl>(*this, dispatcher)) {
  // Made in the body because the transaction is given this Database, whose impl_ has to exist by
  // then.
  impl_->defaultTransaction = std::make_unique<Transaction>(*this);
}

Database::~Database() {
  // The timer goes first so that it cannot fire into an object being taken apart. The default
  // transaction is destroyed before the remaining users hear that the database is gone.
  impl_->StopIdleTimer();
  try {
    Disconnect();
  } catch (...) {
    // A failing detach at destruction leaves nothing to recover.
  }
  impl_->DropConnectionObjects();
  impl_->defaultTransaction.reset();
  impl_->NotifyUsers(&detail::ConnectionUser::OnDatabaseDestroyed);
}

void Database::SetDatabaseName(std::string name) {
  impl_->name = std::move(name);
}

const std::string& Database::DatabaseName() const {
  return impl_->name;
}

void Database::SetParam(std::string_view name, std::string value) {
  impl_->params[FindDpbName(name).name] = std::move(value);
}

// A parameter that was not set gives an empty string, the same as one set to empty; an unknown
// name throws.
std::string Database::Param(std::string_view name) const {
  auto it = impl_->params.find(FindDpbName(name).name);
  return it == impl_->params.end() ? std::string() : it->second;
}

void Database::ClearParams() {
  impl_->params.clear();
}

namespace {

// The engine reads the folders before a ":" of any name as a server, so a
// local path holding one would reach for a server of that name.
void CheckEngineCanOpen(const std::string& databaseName) {
  if (SplitDatabaseName(databaseName).server.empty() && databaseName.find(':') != std::string::npos)
    throw EDatabaseError("The database path \"" + databaseName +
                         "\" holds a \":\", which the database engine takes for a server name: a database on "
                         "this computer cannot lie in such a folder or file.");
}

std::atomic<int> OpenWaitSeconds{30};
std::atomic<int> AbandonedOpenCount{0};

// One attach on a thread of its own, which the caller may stop waiting for.
// Given up, the thread lets go of the attachment should it come after all.
struct PendingAttach {
  // The block and the status live here and not on the caller's stack, because the engine may still
  // be using them after the caller has given up and thrown.
  detail::ParameterBlock dpb{Firebird::IXpbBuilder::DPB};
  detail::Status status;
  Firebird::IAttachment* attachment = nullptr;
  std::mutex mutex;
  std::condition_variable ended;
  // done and abandoned are changed under the mutex, and whichever is set first decides who owns
  // the attachment: the caller after done, the thread after abandoned.
  bool done = false;
  bool abandoned = false;
};

}  // namespace

// Connect reads the limit when it begins to wait, so a change affects later waits only.
void SetOpenWaitSeconds(int seconds) {
  OpenWaitSeconds = seconds;
}

int AbandonedOpens() {
  return AbandonedOpenCount.load();
}

void EndProcessIfOpenAbandoned(int code) {
  if (AbandonedOpens() == 0) return;
  // _exit runs no exit handlers or static destructors, which could tear down what the stuck thread
  // still uses. It does not flush stdio either, so that is done by hand first.
  std::fflush(nullptr);
  _exit(code);
}

namespace {

// The engine's number of the attachment (isc_info_attachment_id).
int64_t AttachmentNumber(detail::DatabaseImpl& impl) {
  const unsigned char items[] = {isc_info_attachment_id, isc_info_end};
  unsigned char buffer[32] = {};
  detail::Status status;
  impl.Attachment()->getInfo(status.get(), sizeof items, items, sizeof buffer, buffer);
  impl.CheckStatus(status);
  // The answer is the item byte, a two-byte length and the number, low byte first: for a four-byte
  // number, the length is at offset 1 and the value at offset 3. Another leading byte means the
  // engine did not answer the item, and 0 is returned.
  if (buffer[0] != isc_info_attachment_id) return 0;
  const short length = static_cast<short>(isc_portable_integer(buffer + 1, 2));
  return isc_portable_integer(buffer + 3, length);
}

// The status of an open or a creation: a server that did not answer is
// said as such, and the connection that was never made is not lost.
void CheckReached(detail::DatabaseImpl& impl, detail::Status& status, const std::string& nothingDone) {
  try {
    impl.CheckStatus(status);
  } catch (const EDatabaseError& error) {
    impl.connectionLost = false;
    const std::string server = SplitDatabaseName(impl.name).server;
    // Only a name with a server part gets these words; a local failure keeps the engine's error.
    if (error.IsNetworkError() && !server.empty()) throw EDatabaseError::ServerNotReached(error, server, nothingDone);
    throw;
  }
}

}  // namespace

void SetShutOutExplainer(ShutOutExplainer explainer) {
  std::lock_guard lock(detail::ExplainerMutex);
  detail::InstalledExplainer() = std::move(explainer);
}

// 0 when the engine did not tell the number at the open.
int64_t Database::AttachmentId() const {
  return impl_->attachmentId;
}

void Database::Connect() {
  if (impl_->attachment) Disconnect();
  impl_->connectionLost = false;
  CheckEngineCanOpen(impl_->name);
  // Held in a local until the attach has succeeded; a throw before that lets go of it.
  std::shared_ptr<EngineFileClaim> claim = ClaimLocalDatabase(impl_->name);
  impl_->Trace(TraceFlag::Connect, "Connect: " + impl_->name);
  // An engine that waits on a program that does not answer would wait for
  // ever; the attach goes on by itself and is given up after the limit.
  auto pending = std::make_shared<PendingAttach>();
  FillConnectParams(pending->dpb, impl_->params);
  pending->dpb.Int(isc_dpb_sql_dialect, 3);
  // The thread captures the shared block and a copy of the name but nothing of this object, which
  // may be gone before the attach ends.
  std::thread([pending, name = impl_->name] {
    Firebird::IAttachment* attachment = detail::Provider()->attachDatabase(
        pending->status.get(), name.c_str(), pending->dpb.Length(), pending->dpb.Buffer());
    // Locked only after the attach returns; holding the mutex during it would keep the caller from
    // waking at its time limit.
    std::lock_guard lock(pending->mutex);
    if (pending->abandoned) {
      if (attachment) {
        detail::Status status;
        attachment->detach(status.get());
        // A successful detach releases the interface itself; only a failed one leaves it to be
        // released here.
        if (status.Failed()) attachment->release();
      }
      return;
    }
    pending->attachment = attachment;
    pending->done = true;
    pending->ended.notify_all();
  }).detach();
  std::unique_lock lock(pending->mutex);
  const int seconds = OpenWaitSeconds.load();
  // The condition is tested under the lock, so an attach that finished before the wait began is
  // noticed at once and a spurious wake-up does no harm.
  if (!pending->ended.wait_for(lock, std::chrono::seconds(seconds), [&] { return pending->done; })) {
    pending->abandoned = true;
    ++AbandonedOpenCount;
    // Unlocked before the texts are gathered, so that a late attach can see abandoned and clean up
    // meanwhile.
    lock.unlock();
    const std::string heldBy = OpenHeldByText(impl_->name);
    const std::string text = OpenHeldText(impl_->name, std::chrono::seconds(seconds), heldBy);
    impl_->Trace(TraceFlag::Connect, text);
    throw EDatabaseError::OpenHeld(text, heldBy);
  }
  // A failed attach gives null, so the object stays unconnected when CheckReached throws.
  impl_->attachment = pending->attachment;
  CheckReached(*impl_, pending->status, "Nothing was opened.");
  // The explanation kept from an earlier connection does not hold for this one.
  impl_->shutOutAsked = false;
  impl_->shutOutWords.clear();
  impl_->shutOutException.clear();
  impl_->attachmentId = 0;
  try {
    impl_->attachmentId = AttachmentNumber(*impl_);
  } catch (const EDatabaseError&) {
    // Not told by the engine: a shut-out is then not explained.
  }
  impl_->engineClaim = std::move(claim);
  impl_->watchedFile = detail::WatchedFile(impl_->name);
  impl_->Touch();
  if (impl_->idleTimeout.count() > 0) impl_->ArmIdleTimer(impl_->lastActivity + impl_->idleTimeout);
  // Comes last because it runs SQL over the new connection, and may close it again and throw.
  if (impl_->restoreGateChecked) RefuseWhileRestoring();
}

bool ConnectionLost(Database& database) {
  return database.Impl().connectionLost;
}

void Database::SetRestoreGateChecked(bool checked) {
  impl_->restoreGateChecked = checked;
}

void SetRestoreResumeCheck(Database& database, std::function<bool()> check) {
  database.Impl().restoreResumeCheck = std::move(check);
}

// Undoes the pending mark of a restore killed before it moved, when the path
// opened still names this database; false when it does not.
static bool ResumeStoppedRestore(Database& database) {
  const detail::DatabaseImpl& impl = database.Impl();
  const DatabaseLocation location = SplitDatabaseName(impl.name);
  std::string path = location.path;
  std::string file;
  // On this computer the file itself is identified, and a path without an identity is refused. On
  // a server the installed check has to agree, and without one nothing is resumed.
  if (location.server.empty()) {
    path = CanonicalDatabasePath(path);
    file = DatabaseFileIdentity(path);
    if (file.empty()) return false;
  } else if (!impl.restoreResumeCheck || !impl.restoreResumeCheck()) {
    return false;
  }
  try {
    Transaction transaction(database);
    // With nowait, a gate held by another transaction gives an error at once instead of a wait,
    // and the answer is then false.
    transaction.SetParams({"read_committed", "rec_version", "nowait"});
    transaction.Start();
    Statement resume(database, "execute procedure SY_RESTORE_RESUME(:OPENEDPATH, :OPENEDFILE)", &transaction);
    resume.ParamByName("OPENEDPATH").SetString(path);
    resume.ParamByName("OPENEDFILE").SetString(file);
    resume.Execute();
    resume.Close();
    transaction.Commit();
    return true;
  } catch (const EDatabaseError&) {
    // Another restore took the gate, or this user may not undo the mark.
    return false;
  }
}

// Asks the database's own procedure whether a restore is under way. It returns normally when none
// is, or when the question cannot be asked; otherwise it disconnects and throws.
void Database::RefuseWhileRestoring() {
  // Two opens at once meet on the gate for a moment; a restore holds it
  // throughout.
  constexpr int Tries = 20;
  // Part of the open, not of the program's work: not traced.
  struct TUntraced {
    detail::DatabaseImpl& impl;
    TraceFlags trace = impl.traceFlags;
    TraceFlags monitor = impl.monitorFlags;
    // The destructor puts the flags back on each way out, including the throws below.
    ~TUntraced() {
      impl.traceFlags = trace;
      impl.monitorFlags = monitor;
    }
  } untraced{*impl_};
  impl_->traceFlags = NoTrace;
  impl_->monitorFlags = NoTrace;
  // Does not return. The message is copied before disconnecting, and both kinds of refusal reach
  // the caller as E_RESTORE_UNDER_WAY with codes 0.
  const auto refuse = [this](const EDatabaseError& error) {
    const std::string said = error.ExceptionMessage();
    try {
      Disconnect();
    } catch (const EDatabaseError&) {
      // Refused either way.
    }
    throw EDatabaseError(said.empty() ? std::string(error.what()) : said,
                         EDatabaseError::Details{0, 0, "E_RESTORE_UNDER_WAY", said, {}});
  };
  bool resumed = false;
  for (int tries = 1;; ++tries) {
    try {
      Transaction transaction(*this);
      transaction.SetParams({"read_committed", "rec_version", "nowait"});
      transaction.Start();
      // Looking for the procedure once is enough; the retries only repeat the question itself.
      if (tries == 1) {
        Statement gate(*this, "select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = 'SY_RESTORE_UNDER_WAY'",
                       &transaction);
        gate.Execute();
        const bool there = gate.Fields(0).AsInteger() > 0;
        gate.Close();
        if (!there) return transaction.Rollback();
      }
      Statement ask(*this, "execute procedure SY_RESTORE_UNDER_WAY", &transaction);
      ask.Execute();
      ask.Close();
      transaction.Rollback();
      return;
    } catch (const EDatabaseError& error) {
      // A restore killed while its mark was pending: undone once, when the
      // path opened still names this database, else refused.
      if (error.IsException("E_RESTORE_STOPPED")) {
        // One resume is tried; if the procedure still reports a stopped restore after it, the open
        // is refused.
        if (!resumed && ResumeStoppedRestore(*this)) {
          resumed = true;
          continue;
        }
        refuse(error);
      }
      // A database without the gate (another kind, or not yet brought up to
      // date), or whose gate this user may not ask, has no restore to wait for.
      if (!error.IsException("E_RESTORE_UNDER_WAY")) return;
      // Twenty tries with 19 pauses of 50 milliseconds between them: about one second plus the
      // calls before the open is refused.
      if (tries < Tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      refuse(error);
    }
  }
}

// Replaces an open connection as Connect does, but the creation runs on the calling thread with no
// time limit and asks no restore gate.
void Database::CreateDatabase(int pageSize) {
  if (impl_->attachment) Disconnect();
  CheckEngineCanOpen(impl_->name);
  std::shared_ptr<EngineFileClaim> claim = ClaimLocalDatabase(impl_->name);
  impl_->Trace(TraceFlag::Connect, "Create database: " + impl_->name);
  detail::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
  FillConnectParams(dpb, impl_->params);
  dpb.Int(isc_dpb_page_size, pageSize);
  dpb.Int(isc_dpb_sql_dialect, 3);
  dpb.String(isc_dpb_set_db_charset, "ISO8859_1");
  detail::Status status;
  impl_->attachment = detail::Provider()->createDatabase(status.get(), impl_->name.c_str(), dpb.Length(), dpb.Buffer());
  CheckReached(*impl_, status, "Nothing was made.");
  impl_->engineClaim = std::move(claim);
  impl_->watchedFile = detail::WatchedFile(impl_->name);
  impl_->Touch();
  if (impl_->idleTimeout.count() > 0) impl_->ArmIdleTimer(impl_->lastActivity + impl_->idleTimeout);
}

void Database::Disconnect() {
  impl_->connectionLost = false;
  if (!impl_->attachment) return;
  // The timer, the kept objects and the registered users are dealt with while the attachment still
  // exists, so they can give up what they hold in it.
  impl_->StopIdleTimer();
  impl_->DropConnectionObjects();
  impl_->NotifyUsers(&detail::ConnectionUser::OnDisconnect);
  impl_->Trace(TraceFlag::Connect, "Disconnect: " + impl_->name);
  detail::Status status;
  // After a shut-out no detach is sent and no error is reported; the state is cleared so that
  // Connect can start afresh.
  if (impl_->shutOut) {
    if (!impl_->OnServer()) impl_->attachment->release();
    impl_->attachment = nullptr;
    impl_->shutOut = false;
    impl_->watchedFile = nullptr;
    impl_->engineClaim.reset();
    return;
  }
  {
    // The braces end the EngineCall right after the detach, before watchedFile is cleared.
    detail::EngineCall call(*impl_);
    impl_->attachment->detach(status.get());
  }
  impl_->watchedFile = nullptr;
  if (status.Failed()) {
    // The handle is unusable either way; let it go and report.
    impl_->attachment->release();
    // Cleared before Fail throws, so the object counts as unconnected even when the detach failed.
    impl_->attachment = nullptr;
    impl_->engineClaim.reset();
    // A connection that is going asks nobody why it was shut out: at exit
    // the engine may have ended it, and what the explainer needs is gone.
    impl_->shutOutAsked = true;
    impl_->Fail(status);
  }
  impl_->attachment = nullptr;
  impl_->engineClaim.reset();
}

// Null when nothing is kept under the key; keys are compared by address.
std::shared_ptr<ConnectionScoped> Database::ConnectionObject(const void* key) const {
  auto it = impl_->connectionObjects.find(key);
  return it == impl_->connectionObjects.end() ? nullptr : it->second;
}

void Database::KeepConnectionObject(const void* key, std::shared_ptr<ConnectionScoped> object) {
  // Called only for its check: it throws without a connection, because a kept object lives no
  // longer than the connection it belongs to.
  impl_->Attachment();
  impl_->connectionObjects[key] = std::move(object);
}

bool Database::Connected() const {
  return impl_->attachment != nullptr;
}

void Database::SetIdleTimer(std::chrono::milliseconds timeout) {
  impl_->idleTimeout = timeout;
  // The time counts from the last activity, not from this call. Without a connection the timeout
  // is only stored, and the next open arms the timer; zero or less turns it off.
  if (timeout.count() > 0 && impl_->attachment)
    impl_->ArmIdleTimer(impl_->lastActivity + timeout);
  else
    impl_->StopIdleTimer();
}

std::chrono::milliseconds Database::IdleTimer() const {
  return impl_->idleTimeout;
}

void Database::SetOnIdleTimer(IdleHandler handler) {
  impl_->onIdle = std::move(handler);
}

void Database::DropDatabase() {
  Firebird::IAttachment* attachment = impl_->Attachment();
  // As in Disconnect, the users let go first, since the engine does not drop a database still in
  // use. If the drop fails, the throw below leaves the attachment in place, though its users have
  // already been told.
  impl_->DropConnectionObjects();
  impl_->NotifyUsers(&detail::ConnectionUser::OnDisconnect);
  impl_->Trace(TraceFlag::Connect, "Drop database: " + impl_->name);
  detail::Status status;
  {
    detail::EngineCall call(*impl_);
    attachment->dropDatabase(status.get());
  }
  impl_->CheckStatus(status);
  impl_->attachment = nullptr;
  impl_->engineClaim.reset();
  impl_->watchedFile = nullptr;
}

namespace {

// The engine's answers to database information items, by item.
std::map<unsigned char, int> DatabaseInfo(detail::DatabaseImpl& impl, std::initializer_list<unsigned char> wanted) {
  std::vector<unsigned char> items(wanted);
  items.push_back(isc_info_end);
  unsigned char buffer[64] = {};
  detail::Status status;
  impl.Attachment()->getInfo(status.get(), static_cast<unsigned>(items.size()), items.data(), sizeof buffer, buffer);
  impl.CheckStatus(status);
  std::map<unsigned char, int> values;
  // Each answer is an item byte, a two-byte length and the value, low byte first: an item followed
  // by 2, 0, 13, 0 is stored as 13, and p moves on five bytes in all.
  for (const unsigned char* p = buffer; *p != isc_info_end && p < buffer + sizeof buffer;) {
    unsigned char item = *p++;
    int length = isc_portable_integer(p, 2);
    p += 2;
    values[item] = isc_portable_integer(p, static_cast<short>(length));
    p += length;
  }
  return values;
}

}  // namespace

OdsVersion Database::GetOdsVersion() {
  auto values = DatabaseInfo(*impl_, {isc_info_ods_version, isc_info_ods_minor_version});
  // An item the engine did not answer is missing from the map and reads as 0.
  return OdsVersion{values[isc_info_ods_version], values[isc_info_ods_minor_version]};
}

bool Database::ForcedWrites() {
  return DatabaseInfo(*impl_, {isc_info_forced_writes})[isc_info_forced_writes] != 0;
}

void Database::TurnForcedWritesOn() {
  if (ForcedWrites()) return;
  // The setting travels with the connection parameters, so a second connection with the same name
  // and parameters is opened just to carry it; this one stays open.
  Database setter(impl_->dispatcher);
  setter.SetDatabaseName(impl_->name);
  for (const auto& [name, value] : impl_->params) setter.SetParam(name, value);
  setter.SetParam("force_write", "1");
  setter.Connect();
  setter.Disconnect();
  const DatabaseLocation location = SplitDatabaseName(impl_->name);
  // Pages written before the setting changed may still be in the system's cache, and fsync sends
  // them to disk. This is possible only for a file on this computer, and one that cannot be opened
  // is passed over.
  if (!location.server.empty()) return;
  const int file = open(location.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  fsync(file);
  close(file);
}

std::string Database::CurrentUser() {
  Transaction transaction(*this);
  transaction.SetParams({"read_committed", "rec_version", "read"});
  Statement query(*this, "select current_user from rdb$database", &transaction);
  query.Execute();
  std::string user = query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return user;
}

bool Database::EndLimboTransaction(int64_t id, TransactionAction action) {
  // The number as the engine reads it: least significant byte first.
  unsigned char number[8];
  unsigned length = 0;
  // Uses at least four bytes, and more only for larger numbers: 1000 becomes E8 03 00 00, and
  // 4294967296 takes five bytes, the last of them 01.
  for (uint64_t rest = static_cast<uint64_t>(id); length < 4 || rest != 0; rest >>= 8)
    number[length++] = static_cast<unsigned char>(rest & 0xff);
  detail::EngineCall call(*impl_);
  detail::Status status;
  Firebird::ITransaction* transaction = impl_->Attachment()->reconnectTransaction(status.get(), length, number);
  try {
    impl_->CheckStatus(status);
  } catch (const EDatabaseError& error) {
    // The engine has no such transaction in limbo, for instance because it was already ended; that
    // is an answer, not an error.
    if (error.GdsCode() == isc_no_recon) return false;
    throw;
  }
  if (action == TransactionAction::Commit)
    transaction->commit(status.get());
  else
    transaction->rollback(status.get());
  // A commit or rollback that succeeds releases the interface; after a failure it still has to be
  // released.
  if (status.Failed()) transaction->release();
  impl_->CheckStatus(status);
  return true;
}

namespace {

// Shared by the caller and the sweeping thread, so it lasts until both are finished with it;
// sweep.done is the condition waited for.
struct PendingSweep {
  detail::ParameterBlock dpb{Firebird::IXpbBuilder::DPB};
  std::mutex mutex;
  std::condition_variable ended;
  Database::LimboSweep sweep;
};

// The transactions the attachment's engine lists in limbo.
std::vector<int64_t> LimboTransactionIds(Firebird::IAttachment* attachment, detail::Status& status) {
  const unsigned char items[] = {isc_info_limbo, isc_info_end};
  // A remote answer's length is a 16-bit number.
  std::vector<unsigned char> buffer(32 * 1024);
  attachment->getInfo(status.get(), sizeof items, items, static_cast<unsigned>(buffer.size()), buffer.data());
  status.Check();
  std::vector<int64_t> ids;
  // Each limbo transaction is one entry of item, length and number. The walk ends at the first
  // other item, or at an entry that would run past the buffer.
  for (size_t p = 0; p + 3 <= buffer.size() && buffer[p] == isc_info_limbo;) {
    const auto length = static_cast<short>(isc_portable_integer(&buffer[p + 1], 2));
    if (p + 3 + length > buffer.size()) break;
    ids.push_back(isc_portable_integer(&buffer[p + 3], length));
    p += 3 + length;
  }
  return ids;
}

// One transaction that cannot be rolled back does not stop the others: its number and error go
// into failures and the loop continues.
void SweepLimbo(Firebird::IAttachment* attachment, Database::LimboSweep& sweep) {
  detail::Status status;
  for (const int64_t id : LimboTransactionIds(attachment, status)) {
    unsigned char number[8];
    unsigned length = 0;
    for (uint64_t rest = static_cast<uint64_t>(id); length < 4 || rest != 0; rest >>= 8)
      number[length++] = static_cast<unsigned char>(rest & 0xff);
    Firebird::ITransaction* transaction = attachment->reconnectTransaction(status.get(), length, number);
    if (!status.Failed()) transaction->rollback(status.get());
    if (!status.Failed()) {
      sweep.rolledBack.push_back(id);
      continue;
    }
    // Null when the reconnect itself failed; otherwise the rollback failed and left the interface
    // to be released.
    if (transaction) transaction->release();
    try {
      // Checked only to turn the failed status into an exception whose text can be recorded.
      status.Check();
    } catch (const EDatabaseError& error) {
      sweep.failures.push_back(std::to_string(id) + ": " + error.what());
    }
  }
}

}  // namespace

// Works over an attachment of its own, so this object need not be connected. Failures are returned
// in the sweep and not thrown, including a failed attach. After the limit the caller gets a result
// with done still false, while the thread carries on.
Database::LimboSweep Database::RollBackAbandonedLimboTransactions(std::chrono::milliseconds limit) {
  auto pending = std::make_shared<PendingSweep>();
  FillConnectParams(pending->dpb, impl_->params);
  pending->dpb.Int(isc_dpb_sql_dialect, 3);
  std::shared_ptr<EngineFileClaim> claim = ClaimLocalDatabase(impl_->name);
  impl_->Trace(TraceFlag::Connect, "Roll back the transactions left in limbo: " + impl_->name);
  // The captured claim keeps the local file claimed until the sweep ends, even when the caller has
  // stopped waiting.
  std::thread([pending, claim, name = impl_->name] {
    LimboSweep sweep;
    detail::Status status;
    Firebird::IAttachment* attachment =
        detail::Provider()->attachDatabase(status.get(), name.c_str(), pending->dpb.Length(), pending->dpb.Buffer());
    try {
      status.Check();
      SweepLimbo(attachment, sweep);
    } catch (const EDatabaseError& error) {
      sweep.failures.push_back(error.what());
    }
    if (attachment) {
      detail::Status detached;
      // Runs after a failed sweep too, as long as the attach itself succeeded.
      attachment->detach(detached.get());
      if (detached.Failed()) attachment->release();
    }
    std::lock_guard lock(pending->mutex);
    pending->sweep = std::move(sweep);
    pending->sweep.done = true;
    pending->ended.notify_all();
  }).detach();
  std::unique_lock lock(pending->mutex);
  pending->ended.wait_for(lock, limit, [&] { return pending->sweep.done; });
  // Copied while the lock is held, so a thread finishing at this moment cannot change it halfway.
  return pending->sweep;
}

int Database::OtherProgramsAttachmentCount() {
  Transaction transaction(*this);
  transaction.SetParams({"read_committed", "rec_version", "read"});
  // Leaves out the engine's own attachments and those of this process. The server's process number
  // stands in where no remote one is recorded, so an engine running inside this program is
  // recognised as well.
  Statement query(*this,
                  "select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 and "
                  "coalesce(MON$REMOTE_PID, MON$SERVER_PID) <> :PID",
                  &transaction);
  query.ParamByName("PID").SetInt32(static_cast<int32_t>(getpid()));
  query.Execute();
  const int count = query.Fields(0).AsInteger();
  query.Close();
  transaction.Commit();
  return count;
}

Transaction& Database::DefaultTransaction() {
  return *impl_->defaultTransaction;
}

EventDispatcher& Database::Dispatcher() const {
  return impl_->dispatcher;
}

void Database::ExecuteImmediate(std::string_view sql) {
  detail::EngineCall call(*impl_);
  // Runs in a transaction of its own, apart from the default one; a failing statement throws
  // before the commit.
  Transaction transaction(*this);
  transaction.Start();
  impl_->Trace(TraceFlag::Statement, "Execute immediate: " + std::string(sql));
  detail::Status status;
  // The length is passed along, so the text need not end in a null character; 3 is the SQL
  // dialect, as in the connection parameters.
  impl_->Attachment()->execute(status.get(), transaction.Impl().Handle(), static_cast<unsigned>(sql.size()), sql.data(),
                               3, nullptr, nullptr, nullptr, nullptr);
  impl_->CheckStatus(status, sql);
  transaction.Commit();
}

void Database::SetTrace(TraceFlags flags, TraceHook hook) {
  impl_->traceFlags = flags;
  impl_->traceHook = std::move(hook);
}

void Database::SetMonitorFlags(TraceFlags flags) {
  impl_->monitorFlags = flags;
}

void SetSqlMonitor(TraceFlags flags, TraceHook hook) {
  std::lock_guard<std::recursive_mutex> lock(detail::monitorLock);
  detail::monitorHook = std::move(hook);
  // Without a hook the kinds are set to none, so MonitorWants turns callers away before they take
  // the lock.
  detail::monitorKinds.store(detail::monitorHook ? flags : NoTrace, std::memory_order_relaxed);
}

}  // namespace db
