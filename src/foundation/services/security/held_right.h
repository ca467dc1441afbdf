#pragma once

#include <set>
#include <string>

namespace db {
class Database;
class Transaction;
}  // namespace db

// Whether the connection's user holds the right, through any of the user's
// groups; user and right codes are compared without regard to case. Reads in
// the transaction, which the caller has started and ends.
bool ConnectedUserHoldsRight(db::Database& connection, db::Transaction& transaction, const std::string& rightCode);

// Every right the connection's user holds through his groups, in capitals.
std::set<std::string> ConnectedUserRights(db::Database& connection, db::Transaction& transaction);
