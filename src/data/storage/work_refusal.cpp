/*
 * Turns a commit error that carries an exception name into EWorkRefused.
 */
#include "data/storage/work_refusal.h"

#include "ground/db/database_error.h"
#include "ground/db/transaction.h"
#include "ground/values/text_basics.h"

void CommitRefusingInWords(db::Transaction& transaction) {
  try {
    transaction.Commit();
  } catch (const db::EDatabaseError& error) {
    // Without a name the same error travels on unchanged.
    if (error.ExceptionName().empty()) throw;
    throw EWorkRefused(Trim(error.ExceptionMessage()), error.what());
  }
}
