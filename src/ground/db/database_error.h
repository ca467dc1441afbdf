#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace db {

// The one error of the database layer. what() is the server's full text (all
// lines of its status, joined by "\n"); the codes let callers tell errors
// apart without reading text. A refusal raised by a stored procedure with a
// named Firebird exception carries that name, so callers recognise it by
// name rather than by the engine's exception number.
class EDatabaseError : public std::runtime_error {
 public:
  struct Details {
    int sqlCode = 0;
    intptr_t gdsCode = 0;
    std::string exceptionName;
    std::string exceptionMessage;
    std::string sql;
  };

  explicit EDatabaseError(const std::string& message) : std::runtime_error(message) {}
  EDatabaseError(const std::string& message, Details details)
      : std::runtime_error(message), details_(std::move(details)) {}
  // An open or a creation of a database on a server that did not answer:
  // the error in words naming the server, with the engine's text after them.
  // Its codes stay the engine's (a network error), yet nothing was connected,
  // so nothing was lost: IsServerNotReached tells it apart.
  static EDatabaseError ServerNotReached(const EDatabaseError& error, const std::string& server,
                                         const std::string& nothingDone);
  // An open given up after its wait; HeldBy names what holds the database.
  static EDatabaseError OpenHeld(const std::string& message, std::string heldBy) {
    EDatabaseError error(message);
    error.heldBy_ = std::move(heldBy);
    return error;
  }

  const char* ServerText() const { return what(); }
  // The SQL code of the status (-803 duplicate key, -204 unknown object, ...);
  // 0 for errors raised by this layer itself.
  int SqlCode() const { return details_.sqlCode; }
  // The first GDS code of the status (isc_... numbers); 0 for our own errors.
  intptr_t GdsCode() const { return details_.gdsCode; }
  // The name of the user-defined exception a procedure raised, as the
  // database holds it (upper case for unquoted names); empty otherwise.
  const std::string& ExceptionName() const { return details_.exceptionName; }
  // The message the procedure raised with it (the exception's own text or
  // the one given to EXCEPTION ... 'text').
  const std::string& ExceptionMessage() const { return details_.exceptionMessage; }
  // Case-insensitive test of the user exception's name.
  bool IsException(std::string_view name) const;
  // Another transaction changed or locked the row this one tried to change
  // (the engine's deadlock, update-conflict and lock-conflict errors).
  bool IsUpdateConflict() const;
  // A row was refused for a key a primary key or unique index already holds
  // (among them one another transaction added and has not committed yet).
  bool IsUniqueViolation() const;
  // The connection is gone under the program: the database was shut down
  // (by an administrator or a restore), the attachment was ended, or the
  // server can no longer be reached.
  bool IsConnectionLost() const;
  // The error of ServerNotReached: an open or a creation that reached no
  // server, with no connection to lose.
  bool IsServerNotReached() const { return notReached_; }
  // The engine could not reach the server or lost its network connection
  // (the network errors among IsConnectionLost's).
  bool IsNetworkError() const;
  // The engine refused the user a privilege on an object ("no permission").
  bool IsNoPermission() const;
  // An open given up after its wait because another program on this
  // computer holds the database and does not answer (stopped, or ended
  // while it worked in it).
  bool IsOpenHeld() const { return !heldBy_.empty(); }
  // For such an open, the words naming what holds the database (they
  // follow "The database ... did not open: ").
  const std::string& HeldBy() const { return heldBy_; }
  // The statement that failed, when the error came from one.
  const std::string& Sql() const { return details_.sql; }

 private:
  Details details_;
  std::string heldBy_;
  bool notReached_ = false;
};

}  // namespace db
