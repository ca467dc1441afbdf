/*
 * Stores each entry in a transaction that opens and commits within one Log call.
 */
#include "foundation/services/eventlog/storage_logger.h"

#include <exception>

#include "foundation/services/logging/log_file.h"
#include "ground/db/database.h"
#include "ground/db/transaction.h"

TStorageLogger::TStorageLogger(db::Database& database) : FDatabase(database) {}

void TStorageLogger::Log(char entryType, const std::string& description) {
  // The handler names ::LogException because the member of that name would come back into Log.
  try {
    db::Transaction transaction(FDatabase);
    InsertEventEntry(FDatabase, transaction, NewEntry(entryType, description));
    transaction.Commit();
  } catch (const std::exception& error) {
    ::LogException(error);
  }
}
