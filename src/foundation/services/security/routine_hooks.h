#pragma once

#include <set>
#include <string>
#include <vector>

namespace db {
class Database;
class Transaction;
}  // namespace db

// Takes away, in the caller's transaction, what hooks a routine the schema
// did not make (a procedure, function or package whose owner is neither
// SYSDBA nor the database's owner, or a view of such an owner) into the
// work of every user: a table's check, an expression index, a computed
// column (the scripts make none), a domain's check; and a foreign key of
// a table the schema made that refers to a table it did not make. The
// engine runs each with the privileges of whoever writes or reads the
// table, and a foreign key's cascade writes the schema's table for whoever
// changes the other; and a mapping of the database, which gives whoever
// logs in another user's name or a role. Returns what
// was taken, in words. Raises std::runtime_error naming a domain the
// scripts give a check of their own whose check is such a hook (taking it
// would take theirs); Statement holds the statement that failed when the
// engine refuses one.
std::vector<std::string> TakeAwayPlantedRoutineHooks(db::Database& database, db::Transaction& transaction,
                                                     std::string& statement);

// Logs what TakeAwayPlantedRoutineHooks took away, when anything.
void LogRoutineHooksTaken(const std::vector<std::string>& taken);

// The domains the schema's scripts leave with a check, by name.
const std::set<std::string>& SchemaCheckedDomains();
