#pragma once

namespace db {
class Database;
}  // namespace db

// The database's administrator role. The grant run gives it to the holders
// of the security administration right; with it they take away what any
// user granted.
inline constexpr const char* DatabaseAdministratorRole = "RDB$ADMIN";

// Brings every user's database privileges in line with the rights of his
// groups: runs the statements of SY_ATH_PRIVILEGE_GRANTS as the log-in of
// Connection, on a connection of its own that asks for the administrator
// role, all in one transaction. Applied whole or not at all: a statement that
// fails (or one that is not a GRANT or REVOKE) rolls everything back and
// raises EQorDetailedException naming the statement and the engine's answer.
void RunPrivilegeGrants(db::Database& connection);
