#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/detail/firebird_api.h"
#include "ground/db/engine_file_claim.h"
#include "ground/db/event_dispatcher.h"
#include "ground/db/transaction.h"

namespace db::detail {

struct TransactionImpl;
struct StatementImpl;

// Whether the SQL monitor is on for the kind; reports the text to it.
bool MonitorWants(TraceFlag kind);
void ReportToMonitor(TraceFlag kind, const std::string& text);

// Something bound to a connection that must let go of its engine handles
// before the connection closes.
class ConnectionUser {
 public:
  virtual void OnDisconnect() = 0;
  // The Database object is being destroyed: forget it.
  virtual void OnDatabaseDestroyed() = 0;

 protected:
  ~ConnectionUser() = default;
};

struct DatabaseImpl {
  DatabaseImpl(Database& self, EventDispatcher& dispatcher) : self(self), dispatcher(dispatcher) {}

  Firebird::IAttachment* Attachment() const;  // raises when not connected
  bool Tracing(TraceFlag kind) const {
    return (traceHook && HasTraceFlag(traceFlags, kind)) || (HasTraceFlag(monitorFlags, kind) && MonitorWants(kind));
  }
  void Trace(TraceFlag kind, const std::string& text) const;
  // Raises the status of a failed call after tracing it.
  [[noreturn]] void Fail(Status& status, std::string_view sql = {}) const;
  // A shut-out attachment's error in the explainer's words, when it has
  // them (raised); returns otherwise.
  void ExplainShutOut(const EDatabaseError& error) const;
  void CheckStatus(Status& status, std::string_view sql = {}) const {
    if (status.Failed()) Fail(status, sql);
  }
  // Calls `notice` on every user of the connection, in the order of release.
  void NotifyUsers(void (ConnectionUser::*notice)());
  // Lets go of the objects kept for the connection; first when it closes.
  void DropConnectionObjects();
  // Activity on the connection puts its idle timer off.
  void Touch() { lastActivity = dispatcher.Now(); }
  void ArmIdleTimer(EventDispatcher::Clock::time_point due);
  void StopIdleTimer();
  void IdleTimerFired();

  Database& self;
  EventDispatcher& dispatcher;
  std::string name;
  std::map<std::string, std::string> params;
  bool restoreGateChecked = true;
  std::function<bool()> restoreResumeCheck;
  // The server ended this attachment ("connection shutdown": a restore shut
  // its user out, or the server stopped). A server does not always read
  // what comes after on that connection, so nothing more is sent: its
  // transactions and the attachment are let go here.
  mutable bool shutOut = false;
  // A call met the loss of the connection (shut out, database shut down,
  // server gone); kept until the connection is let go or opened again.
  mutable bool connectionLost = false;
  // A server's connection ("host:path", "host/port:path"), not a file of this
  // computer's engine. Releasing a server's transaction or attachment sends
  // a rollback or a detach and waits for an answer a shut-out connection may
  // never get: there they are dropped unreleased, and the socket closes at
  // exit.
  bool OnServer() const {
    const std::size_t colon = name.find(':');
    return !name.empty() && name.front() != '/' && colon != std::string::npos && colon > 1;
  }
  // Why, once asked of the shut-out explainer; kept for the calls after.
  mutable bool shutOutAsked = false;
  mutable std::string shutOutWords;
  mutable std::string shutOutException;
  int64_t attachmentId = 0;
  Firebird::IAttachment* attachment = nullptr;
  // This process's claim on a local database file while it is open.
  std::shared_ptr<EngineFileClaim> engineClaim;
  // The file the engine watch follows while connected; null through a server.
  std::shared_ptr<const std::string> watchedFile;
  std::unique_ptr<Transaction> defaultTransaction;
  // Released on Disconnect() in this order: events, statements, transactions.
  std::set<ConnectionUser*> events;
  std::set<ConnectionUser*> statements;
  std::set<ConnectionUser*> transactions;
  std::map<const void*, std::shared_ptr<ConnectionScoped>> connectionObjects;
  TraceFlags traceFlags = NoTrace;
  TraceFlags monitorFlags = NoTrace;
  TraceHook traceHook;
  std::chrono::milliseconds idleTimeout{0};
  Database::IdleHandler onIdle;
  EventDispatcher::Clock::time_point lastActivity;
  std::optional<EventDispatcher::TimerId> idleTimer;
};

}  // namespace db::detail
