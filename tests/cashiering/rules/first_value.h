#pragma once

#include <string>

namespace db {
class Database;
}

// The first column of the first row that `sql` answers on `database`, read in
// a transaction of its own; "-" when it answers no row.
std::string FirstValue(db::Database& database, const std::string& sql);
