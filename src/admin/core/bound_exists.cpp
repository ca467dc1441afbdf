/*
 * Tells whether the caller's SQL, with its VALUE parameter bound, yields a row, using a
 * transaction of its own.
 */
#include "admin/core/bound_exists.h"

#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "storage/storage.h"
#include "storage/storage_access.h"

bool BoundRowExists(const std::string& sql, const std::string& value) {
  TStorage& storage = *Storage();
  db::Transaction transaction(storage.Database());
  transaction.Start();
  db::Statement query(storage.Database(), sql, &transaction);
  query.ParamByName("VALUE").SetString(value);
  query.Execute();
  // Eof straight after Execute means no row matched; it is read before Close ends the result.
  const bool found = !query.Eof();
  query.Close();
  transaction.Commit();
  return found;
}
