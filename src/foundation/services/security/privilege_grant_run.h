#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/services/security/privilege_statement.h"

namespace db {
class Database;
class Transaction;
}  // namespace db

// The database's administrator role. The grant run gives it to the holders
// of the security administration right; with it they take away what any
// user granted.
inline constexpr const char* DatabaseAdministratorRole = "RDB$ADMIN";

// Brings every user's database privileges in line with the rights of his
// groups: runs the statements of SY_ATH_PRIVILEGE_GRANTS as the log-in of
// Connection, on a connection of its own that asks for the administrator
// role, all in one transaction, with the triggers set as the schema's
// scripts leave them (the changes are named in the log); the views and
// routines set so (SetViewsAndRoutinesAsTheSchemaMadeThem) are committed
// first, in a transaction of their own. Applied whole or not at all: a statement that
// fails (or one that is not a GRANT or REVOKE) rolls everything back and
// raises EQorDetailedException naming the statement and the engine's answer.
// WriteFirst, when given, writes the security tables in the run's own
// transaction before the statements are read, so that the tables and the
// privileges that follow from them are committed together or not at all.
using TGrantRunWrite = std::function<void(db::Database& grantor, db::Transaction& transaction)>;
void RunPrivilegeGrants(db::Database& connection, const TGrantRunWrite& writeFirst = {});

// Sets the database as the schema's scripts leave it, on a connection of its
// own as the log-in of Connection with the administrator role, committed
// before anything else is written: the views and routines made again, the
// triggers set, the routines' hooks and foreign keys into tables the schema
// did not make taken away (the changes are named in the log). A rights save
// runs it before it writes the security tables, so that nothing an
// administrator planted runs with the saving administrator's rights. A
// failure changes nothing and raises EQorDetailedException.
void SetDatabaseAsTheSchemaMadeIt(db::Database& connection);

// The triggers a grant run set as the schema's scripts leave them.
struct TTriggerChanges {
  std::vector<std::string> MadeInactive;  // not made by the scripts
  std::vector<std::string> MadeAgain;     // the scripts', with a body no script gave or dropped
  std::vector<std::string> MadeActive;    // the scripts', found inactive
  // The checks, computed columns and indexes that called routines the
  // scripts did not make, taken away, in words.
  std::vector<std::string> HooksTaken;
  // The holders the run took privileges back from.
  std::vector<TPrivilegeHolder> TakenFrom;
};

// Makes again, in the caller's transaction, which it neither commits nor
// rolls back, every view, procedure, function and package (header or body)
// of the schema's scripts whose text, columns or parameters no longer are
// as the scripts left them, or that was dropped, by the last statement that
// made it, with the privileges the scripts leave it; returns them ("view
// NAME", "package body NAME"...). Statement
// holds the statement that failed when it raises. Until the transaction
// commits, the engine goes on running a definition it had already read.
std::vector<std::string> SetViewsAndRoutinesAsTheSchemaMadeThem(db::Database& database, db::Transaction& transaction,
                                                                std::string& statement);

// The work of a grant run in the caller's transaction, which it neither
// commits nor rolls back: makes inactive the triggers the schema's scripts
// did not make, makes theirs again as they made them (with the privileges
// the scripts leave them) and active, finds the routines that change
// data, runs the statements of SY_ATH_PRIVILEGE_GRANTS and notes the rights
// each user lost. Statement holds the statement that failed when it raises.
TTriggerChanges ApplyPrivilegeGrants(db::Database& database, db::Transaction& transaction, std::string& statement);

// For a schema update, on its connection and in its transaction: the check
// before it changes anything raises EQorDetailedException when the
// connection may not take away what another user granted; the apply finds
// the views and routines to make again in that transaction, makes them again
// in one of their own, committed first, then runs ApplyPrivilegeGrants, and
// raises a failure as RunPrivilegeGrants does.
void CheckSchemaUpdatePrivilegeGrants(db::Database& database, db::Transaction& transaction);
void ApplySchemaUpdatePrivilegeGrants(db::Database& database, db::Transaction& transaction);

// A session opened while a run's transaction was still open used what it
// took back as any other: once that transaction has committed, the sessions
// open are noted again for the holders it took privileges from, in a
// transaction of their own (errors are logged), and every attachment noted
// is then ended, but the caller's user's and SYSDBA's; a transaction one of
// them had prepared (two phases) is rolled back once they are gone (waited
// for up to 10 seconds; one left is named in the log). RunPrivilegeGrants does it
// itself; a schema update calls NoteSchemaUpdateSessionsAfterCommit on its
// connection once the transaction ApplySchemaUpdatePrivilegeGrants ran in
// has committed.
void NoteSessionsOfTakenPrivileges(db::Database& database, const std::vector<TPrivilegeHolder>& holders);
void NoteSchemaUpdateSessionsAfterCommit(db::Database& database);

// A transaction prepared in two phases by a session that has gone waits in
// limbo: every reader of a row it wrote is refused until it ends, and a
// later attachment could take it over and commit it with no check. Each is
// rolled back, on a connection of its own made as Database was; the engine
// lists them only once no open session holds one, waited for up to 5
// seconds (the sweep then goes on by itself). Errors are logged. The grant
// run, a schema update and a security administrator's open call it.
void RollBackAbandonedPreparedTransactions(db::Database& database);

// Ends the attachments that hold the administrator role for a user who is
// no longer a security administrator (made before his rights were taken, so
// that no privilege of his reaches them), but the caller's own. Needs the
// role itself (or SYSDBA, the owner); errors are logged.
void EndFormerAdministratorsAttachments(db::Database& grantor);
