#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace db {

class Database;
namespace detail {
struct TransactionImpl;
}

// How a transaction ends when something other than an explicit call ends it.
enum class TransactionAction { None, Commit, CommitRetaining, Rollback, RollbackRetaining };

// What the owner of a transaction learns when its idle timer fires, and
// where it answers what to do: `action` comes proposed and is carried out
// after the handler returns.
struct IdleTimeout {
  std::chrono::milliseconds idleFor{0};
  // True while the owner holds the transaction open for a unit of work (auto
  // stop action None). An open unit is never ended unless the handler says so.
  bool unitOpen = false;
  TransactionAction action = TransactionAction::None;
};

// A transaction on one connection. Parameters are given by name (default
// "concurrency", "wait", "write"):
//   concurrency | consistency | read_committed, rec_version | no_rec_version,
//   wait | nowait, read | write, lock_timeout=N, no_auto_undo, ignore_limbo.
// A transaction that waits for another's lock and names no lock_timeout
// waits the default lock timeout at most (below), never without end.
//
// A statement that needs the transaction starts it. With an auto stop action
// other than None the transaction ends that way as soon as no statement uses
// it any more (reading mode); with None it stays open until ended explicitly.
//
// With an idle timer, a transaction left without activity for that long is
// reported on the main thread through the dispatcher: the proposed action is
// the default action when no unit is open, and None (stay open) when one is.
// The handler may change it; a transaction that stays open is reported again
// after another idle period.
// The longest a waiting transaction waits for a row another transaction
// holds, unless its parameters name their own: then the statement fails with
// the engine's update conflict. Process-wide, 15 s unless set; 0 waits
// without limit.
void SetDefaultLockTimeout(std::chrono::seconds timeout);
std::chrono::seconds DefaultLockTimeout();

class Transaction {
 public:
  using IdleHandler = std::function<void(Transaction&, IdleTimeout&)>;

  explicit Transaction(Database& database);
  ~Transaction();  // rolls back when still active
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void SetParams(std::vector<std::string> params);
  const std::vector<std::string>& Params() const;

  void Start();
  void Commit();
  void CommitRetaining();
  void Rollback();
  void RollbackRetaining();
  bool Active() const;

  void SetAutoStopAction(TransactionAction action);
  TransactionAction AutoStopAction() const;
  void SetDefaultAction(TransactionAction action);
  TransactionAction DefaultAction() const;
  void SetIdleTimer(std::chrono::milliseconds timeout);  // 0 turns it off
  std::chrono::milliseconds IdleTimer() const;
  void SetOnIdleTimer(IdleHandler handler);

  detail::TransactionImpl& Impl() const { return *impl_; }

 private:
  std::unique_ptr<detail::TransactionImpl> impl_;
};

}  // namespace db
