#pragma once

#include <functional>

namespace db {

class Database;

// An open of a database whose restore was killed while its mark was pending
// (before the restored database took its place) undoes the mark when the
// path opened still names the database: on this computer when the file at
// that path is the one marked, on a server when Check answers true (the
// aliases still name the path). Otherwise the open is refused in the words
// of E_RESTORE_UNDER_WAY, sending its user to the alias. Without a check a
// database on a server is refused.
void SetRestoreResumeCheck(Database& database, std::function<bool()> check);

}  // namespace db
