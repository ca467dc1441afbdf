#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ground/db/trace.h"
#include "ground/db/transaction.h"

namespace db {

class EventDispatcher;
class Transaction;
EventDispatcher& MainDispatcher();
namespace detail {
struct DatabaseImpl;
}

// Something kept for one connection only, such as a cache of prepared
// statements: the connection drops it when it disconnects (before it lets go
// of its statements) and never hands it to a later connection.
class ConnectionScoped {
 public:
  virtual ~ConnectionScoped() = default;
};

// The on-disk structure version of a database (12.0 for Firebird 3).
struct OdsVersion {
  int major = 0;
  int minor = 0;
};

// One connection to a Firebird database. The database name is a plain file
// path (opened in this process by the embedded engine), "host:path" or
// "host/port:path" (a Firebird server). Text travels as ISO-8859-1 bytes.
//
// Each connection owns a default transaction, used by every statement that is
// given no transaction of its own. Disconnect() rolls back every transaction
// still active on the connection.
// How long Connect waits for the engine: an open held by a program that
// does not answer (stopped, or killed inside the engine) raises
// EDatabaseError in words after this many seconds (30 unless set).
void SetOpenWaitSeconds(int seconds);
// How many opens were given up so: the engine of this process may then be
// held until the process ends, which it should do without waiting on it.
int AbandonedOpens();
// Ends the process at once with `code` after an open was given up: the
// engine's shutdown, which runs at a normal exit (and on SIGTERM), would
// wait for ever on the open still held. Output is flushed first; returns
// when no open was given up.
void EndProcessIfOpenAbandoned(int code);

// Says, in the user's words, why the server ended an attachment ("connection
// shutdown"), asked once per attachment ended; empty when it cannot tell.
// The error then carries the words, with the exception name given.
class Database;
struct ShutOutReason {
  std::string words;
  std::string exceptionName;
};
using ShutOutExplainer = std::function<ShutOutReason(const Database& ended)>;
void SetShutOutExplainer(ShutOutExplainer explainer);

class Database {
 public:
  explicit Database(EventDispatcher& dispatcher = MainDispatcher());
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void SetDatabaseName(std::string name);
  const std::string& DatabaseName() const;

  // Connection parameters by name: "user_name", "password", "sql_role_name",
  // "lc_ctype" (ISO8859_1 unless set), "config" (per-database settings of
  // firebird.conf, embedded engine) and "force_write" ("0" lets the engine
  // write pages without waiting for the disk; the database keeps the choice).
  // Another name raises EDatabaseError.
  void SetParam(std::string_view name, std::string value);
  std::string Param(std::string_view name) const;
  void ClearParams();

  // Connects; a database whose restore is under way (it holds the gate of
  // SY_RESTORE_UNDER_WAY) refuses the open in words, with the exception
  // E_RESTORE_UNDER_WAY, and is left again.
  void Connect();
  void Disconnect();
  bool Connected() const;
  // Whether Connect asks for a restore under way (yes unless set): only a
  // restore's own run opens the database it replaces without asking.
  void SetRestoreGateChecked(bool checked);

  // Creates the database file (character set ISO8859_1, SQL dialect 3) and
  // leaves this object connected to it.
  void CreateDatabase(int pageSize = 4096);
  // Drops the connected database; the object is disconnected afterwards.
  void DropDatabase();

  OdsVersion GetOdsVersion();
  // Whether the engine writes each page through to the disk at once.
  bool ForcedWrites();
  // Switches forced writes on for good (kept in the database) when they are
  // off, through an attachment of its own with this one's log-in, and puts
  // the pages written before on the disk when the file is on this computer.
  void TurnForcedWritesOn();
  // The server's name of the connected user ("SYSDBA"), read in a short
  // transaction of its own.
  std::string CurrentUser();
  // The user attachments to this database made by other programs, as far as
  // the current user may see them (all for the administrator). A program
  // holds several attachments of its own; one of the embedded engine is
  // told by the process its engine runs in.
  int OtherProgramsAttachmentCount();
  // Reconnects this attachment to the transaction numbered `id`, prepared
  // (two phases) and neither committed nor rolled back (in limbo), and
  // commits it (Commit) or rolls it back (any other action); false when that
  // transaction is not in limbo. The engine waits without end for a limbo
  // transaction the attachment that prepared it still holds: call only once
  // that attachment is gone. (So does the engine's list of the limbo
  // transactions, which is why there is none here.)
  bool EndLimboTransaction(int64_t id, TransactionAction action);
  // What RollBackAbandonedLimboTransactions did.
  struct LimboSweep {
    std::vector<int64_t> rolledBack;
    // Each transaction not rolled back, with the engine's reason.
    std::vector<std::string> failures;
    // False when the limit was reached first: the sweep goes on by itself.
    bool done = false;
  };
  // Rolls back every transaction in limbo whose attachment is gone, on a
  // connection of its own made as this one was. The engine's list of them
  // waits without end while an attachment holds one it prepared: the sweep
  // is waited for up to `limit` and otherwise left to finish by itself.
  LimboSweep RollBackAbandonedLimboTransactions(std::chrono::milliseconds limit);

  Transaction& DefaultTransaction();
  EventDispatcher& Dispatcher() const;
  // The engine's number of this attachment (CURRENT_CONNECTION), read as it
  // was made; 0 before.
  int64_t AttachmentId() const;

  // With an idle timer, a connection left without activity that long (no
  // transaction started, used or ended, none active) is disconnected on the
  // main thread through the dispatcher, and the handler is told afterwards.
  // A connection holding an active transaction is never idle. 0 turns it off.
  using IdleHandler = std::function<void(Database&)>;
  void SetIdleTimer(std::chrono::milliseconds timeout);
  std::chrono::milliseconds IdleTimer() const;
  void SetOnIdleTimer(IdleHandler handler);

  // Runs one statement without parameters in a transaction of its own and
  // commits it (DDL, scripts).
  void ExecuteImmediate(std::string_view sql);

  // Trace of prepares, executes, fetches, errors, transactions, connects...
  // `hook` receives the text of each kind of activity named in `flags`.
  void SetTrace(TraceFlags flags, TraceHook hook);
  // The kinds of activity this connection shows the SQL monitor (none by default).
  void SetMonitorFlags(TraceFlags flags);

  // The object kept under `key` for the current connection, or null. Keeping
  // one needs a connection and replaces what the key held.
  std::shared_ptr<ConnectionScoped> ConnectionObject(const void* key) const;
  void KeepConnectionObject(const void* key, std::shared_ptr<ConnectionScoped> object);

  detail::DatabaseImpl& Impl() const { return *impl_; }

 private:
  // Refuses the open while a restore of the database is under way.
  void RefuseWhileRestoring();
  std::unique_ptr<detail::DatabaseImpl> impl_;
};

}  // namespace db
