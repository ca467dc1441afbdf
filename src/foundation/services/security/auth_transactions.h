#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace db {
class Database;
class Statement;
class Transaction;
}  // namespace db

// A transaction of the security module: "read_committed", "rec_version",
// "nowait", ended only by the module.
std::unique_ptr<db::Transaction> NewAuthTransaction(db::Database& connection);

// Commits the transaction when active, then starts it.
void StartTransaction(db::Transaction& transaction);
// Commits the transaction when active.
void CommitTransaction(db::Transaction& transaction);
// Runs Work in the transaction restarted for it and commits at the end, also
// when the work fails.
void ReadCommitted(db::Transaction& transaction, const std::function<void()>& work);

using TAuthParams = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Sets the named text parameters of Statement.
void SetAuthParams(db::Statement& statement, TAuthParams params);

// Runs one statement with text parameters in Transaction.
void ExecuteAuthSql(db::Database& connection, db::Transaction& transaction, std::string_view sql,
                    TAuthParams params = {});
