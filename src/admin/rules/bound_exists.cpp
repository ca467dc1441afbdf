/*
 * Answers an existence question inside a short transaction of its own: the value is bound, the
 * query run, and the end-of-data state read before the statement closes.
 */
#include "admin/rules/bound_exists.h"

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

bool BoundRowExists(const std::string& sql, const std::string& value) {
  TStorage& storage = *Storage();
  db::Transaction transaction(storage.Database());
  transaction.Start();
  db::Statement query(storage.Database(), sql, &transaction);
  query.ParamByName("VALUE").SetString(value);
  query.Execute();
  const bool found = !query.Eof();
  query.Close();
  transaction.Commit();
  return found;
}
