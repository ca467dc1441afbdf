/*
 * Runs one query in a local transaction and copies the value out before closing the query and
 * committing.
 */
#include "first_value.h"

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

std::string FirstValue(db::Database& database, const std::string& sql) {
  db::Transaction transaction(database);
  db::Statement query(database, sql, &transaction);
  query.Execute();
  // Eof() is tested first, as without a row Fields(0) has nothing to read.
  const std::string value = query.Eof() ? "-" : query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return value;
}
