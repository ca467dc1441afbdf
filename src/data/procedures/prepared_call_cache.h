#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "ground/db/database.h"

class TStorageCore;

namespace db {
class Statement;
class Transaction;
}  // namespace db

// The procedure statements of one connection, each prepared once and lent to
// one call at a time. The connection drops the cache when it disconnects, so
// a statement is never used on a later connection.
class TPreparedCallCache final : public db::ConnectionScoped {
 public:
  TPreparedCallCache();
  ~TPreparedCallCache() override;

  // The cache of the database's current connection, made on first use; null
  // when the database is not connected.
  static std::shared_ptr<TPreparedCallCache> Of(db::Database& database);

  // A statement of this text on the storage's connection and shared
  // transaction: an idle one of the connection's cache with its values
  // cleared, else a new one. `lender` names the cache to give it back to.
  static std::unique_ptr<db::Statement> Borrow(TStorageCore& storage, const std::string& sql,
                                               std::weak_ptr<TPreparedCallCache>& lender);
  // Gives a borrowed statement back, closed; one whose connection has gone,
  // or that fails to close, goes.
  static void Return(const std::weak_ptr<TPreparedCallCache>& lender, std::unique_ptr<db::Statement> statement);

  // An idle statement of this text on `transaction`, or null.
  std::unique_ptr<db::Statement> Take(const std::string& sql, const db::Transaction& transaction);
  // Keeps a statement for a later call; one that is not prepared (its
  // prepare failed) goes.
  void Give(std::unique_ptr<db::Statement> statement);

 private:
  std::unordered_multimap<std::string, std::unique_ptr<db::Statement>> idle_;
};
