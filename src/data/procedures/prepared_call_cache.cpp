/*
 * Lends prepared statements from a pool that is kept with the database connection and keyed by SQL
 * text. Borrow takes an idle statement out of the pool or makes a new one, so two calls with equal
 * text at the same time get separate statements. Return closes the statement and Give puts it
 * back. The borrower holds only a weak pointer to the pool, so a loan does not keep the pool
 * alive.
 */
#include "data/procedures/prepared_call_cache.h"

#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "data/storage/storage_core.h"

namespace {

// Only the address matters: the key of the cache among a connection's objects.
const char PreparedCallCacheKey = 0;

}  // namespace

TPreparedCallCache::TPreparedCallCache() = default;
TPreparedCallCache::~TPreparedCallCache() = default;

std::shared_ptr<TPreparedCallCache> TPreparedCallCache::Of(db::Database& database) {
  if (!database.Connected()) return nullptr;
  if (auto kept = database.ConnectionObject(&PreparedCallCacheKey))
    return std::static_pointer_cast<TPreparedCallCache>(kept);
  auto cache = std::make_shared<TPreparedCallCache>();
  database.KeepConnectionObject(&PreparedCallCacheKey, cache);
  return cache;
}

std::unique_ptr<db::Statement> TPreparedCallCache::Borrow(TStorageCore& storage, const std::string& sql,
                                                          std::weak_ptr<TPreparedCallCache>& lender) {
  std::unique_ptr<db::Statement> statement;
  if (std::shared_ptr<TPreparedCallCache> cache = Of(storage.Database())) {
    // Set for a new statement too, so that one made below joins the pool on its first return.
    lender = cache;
    statement = cache->Take(sql, storage.Transaction());
  }
  if (statement) {
    // No value of the previous use reaches this one.
    for (size_t i = 0; i < statement->ParamCount(); ++i) statement->Params(i).Clear();
    return statement;
  }
  statement = storage.GetNewQuery();
  statement->SetSql(sql);
  return statement;
}

// The statement comes in by value, so each early return here frees it.
void TPreparedCallCache::Return(const std::weak_ptr<TPreparedCallCache>& lender,
                                std::unique_ptr<db::Statement> statement) {
  std::shared_ptr<TPreparedCallCache> cache = lender.lock();
  if (!cache || !statement) return;  // the connection it was made on has gone
  try {
    statement->Close();
  } catch (const db::EDatabaseError&) {
    return;  // the statement goes rather than be lent again
  }
  cache->Give(std::move(statement));
}

std::unique_ptr<db::Statement> TPreparedCallCache::Take(const std::string& sql, const db::Transaction& transaction) {
  auto [first, last] = idle_.equal_range(sql);
  for (auto it = first; it != last; ++it) {
    // Equal text on another transaction is passed over and stays idle.
    if (&it->second->GetTransaction() != &transaction) continue;
    // Moved out before the erase, which destroys whatever the entry still owns.
    std::unique_ptr<db::Statement> statement = std::move(it->second);
    idle_.erase(it);
    return statement;
  }
  return nullptr;
}

void TPreparedCallCache::Give(std::unique_ptr<db::Statement> statement) {
  if (!statement->Prepared()) return;
  std::string sql = statement->Sql();
  idle_.emplace(std::move(sql), std::move(statement));
}
