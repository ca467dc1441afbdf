#pragma once

#include <optional>
#include <set>

#include "ground/db/detail/database_impl.h"
#include "ground/db/event_dispatcher.h"
#include "ground/db/transaction.h"

namespace db::detail {

struct StatementImpl;

struct TransactionImpl final : ConnectionUser {
  TransactionImpl(Transaction& self, DatabaseImpl& database);
  ~TransactionImpl();

  DatabaseImpl& Database() const;          // raises when the Database object is gone
  Firebird::ITransaction* Handle() const;  // raises when not active
  void EnsureStarted();
  void Touch() {
    lastActivity = Now();
    if (database) database->Touch();
  }
  // The dispatcher's now, which its timers follow.
  EventDispatcher::Clock::time_point Now() const;

  // A statement uses the transaction from its Execute() to its Close().
  void AddUser(StatementImpl* statement) { users.insert(statement); }
  void RemoveUser(StatementImpl* statement);
  void End(TransactionAction action);
  // Rolls back when active; a handle the engine cannot roll back is let go.
  void Abandon();

  void OnDisconnect() override;
  void OnDatabaseDestroyed() override;

  void ArmIdleTimer(EventDispatcher::Clock::time_point due);
  void StopIdleTimer();
  void IdleTimerFired();

  Transaction& self;
  DatabaseImpl* database;
  Firebird::ITransaction* handle = nullptr;
  std::vector<std::string> params;
  TransactionAction autoStop = TransactionAction::None;
  TransactionAction defaultAction = TransactionAction::Rollback;
  std::chrono::milliseconds idleTimeout{0};
  Transaction::IdleHandler onIdle;
  EventDispatcher::Clock::time_point lastActivity;
  std::optional<EventDispatcher::TimerId> idleTimer;
  std::set<StatementImpl*> users;
};

}  // namespace db::detail
