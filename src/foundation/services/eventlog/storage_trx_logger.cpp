/*
 * Keeps event-log entries in a transaction that the logger owns across calls. EnsureTransaction
 * creates it on demand, Log fills it, and it ends either in Commit, which readies the next one, or
 * in the destructor, which rolls it back. AltTrxCommit and AltTrxRollback let database exceptions
 * through to their caller, while Log, Commit and CountsByProcess send them to the log file.
 */
#include "foundation/services/eventlog/storage_trx_logger.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include "foundation/services/logging/log_file.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

TStorageTrxLogger::TStorageTrxLogger(db::Database& database) : FDatabase(database) {}

TStorageTrxLogger::~TStorageTrxLogger() {
  // An exception leaving a destructor would end the program, so a failed rollback is only logged.
  try {
    AltTrxRollback();
  } catch (const std::exception& error) {
    ::LogException(error);
  }
}

void TStorageTrxLogger::AltTrxBegin() {
  if (FTransaction) throw std::runtime_error("Logger alt transaction already exists");
  // Set up in a local so that FTransaction is either null or fully configured.
  std::unique_ptr<db::Transaction> transaction;
  try {
    transaction = MakeTransaction(FDatabase);
    transaction->SetAutoStopAction(db::TransactionAction::None);
    transaction->SetDefaultAction(db::TransactionAction::Rollback);
    transaction->SetIdleTimer(std::chrono::milliseconds(0));
  } catch (const std::exception& error) {
    // A transaction that could not be set up is dropped; the logger stays
    // without one and the next entry tries again.
    ::LogException(error);
    if (transaction) {
      try {
        if (transaction->Active()) transaction->Rollback();
      } catch (const std::exception& rollbackError) {
        ::LogException(rollbackError);
      }
    }
    return;
  }
  FTransaction = std::move(transaction);
}

std::unique_ptr<db::Transaction> TStorageTrxLogger::MakeTransaction(db::Database& database) {
  return std::make_unique<db::Transaction>(database);
}

void TStorageTrxLogger::AltTrxCommit() {
  if (!FTransaction) return;
  // Moved out first, so FTransaction is null even if the commit throws. The logger's own Commit
  // relies on this when it goes on to AltTrxBegin, which throws while a transaction is held.
  std::unique_ptr<db::Transaction> transaction = std::move(FTransaction);
  if (transaction->Active()) transaction->Commit();
}

void TStorageTrxLogger::AltTrxRollback() {
  if (!FTransaction) return;
  std::unique_ptr<db::Transaction> transaction = std::move(FTransaction);
  if (transaction->Active()) transaction->Rollback();
}

db::Transaction& TStorageTrxLogger::EnsureTransaction() {
  if (!FTransaction) AltTrxBegin();
  // AltTrxBegin logs a setup failure and returns normally, so the pointer has to be checked again.
  if (!FTransaction) throw std::runtime_error("Logger alt transaction could not be started");
  return *FTransaction;
}

void TStorageTrxLogger::Log(char entryType, const std::string& description) {
  try {
    InsertEventEntry(FDatabase, EnsureTransaction(), NewEntry(entryType, description));
  } catch (const std::exception& error) {
    ::LogException(error);
  }
}

void TStorageTrxLogger::Commit() {
  try {
    AltTrxCommit();
  } catch (const std::exception& error) {
    ::LogException(error);
  }
  AltTrxBegin();
}

void TStorageTrxLogger::CountsByProcess(int& infos, int& errors, int& warnings, int& criticals,
                                        const std::string& process, bool keep) {
  // With keep, a type that has no rows retains the caller's number, and one that has rows is
  // overwritten, not added to: infos 5 and errors 2 with three 'I' rows and no 'E' rows become 3
  // and 2.
  if (!keep) infos = errors = warnings = criticals = 0;
  try {
    db::Transaction& transaction = EnsureTransaction();
    db::Statement query(FDatabase,
                        "select entry_type, count(entry_type) as cnt from sy_evt_entries "
                        "where entry_process = :process and entry_type in ('I','E','W','C') "
                        "group by entry_type",
                        &transaction);
    // An empty process means the logger's current one, so entries written before the last
    // NewProcess are not counted.
    query.ParamByName("process").SetString(process.empty() ? GetProcess() : process);
    for (query.Execute(); !query.Eof(); query.Next()) {
      const std::string type = query.FieldByName("entry_type").AsString();
      const int count = query.FieldByName("cnt").AsInteger();
      if (type == "I") infos = count;
      if (type == "E") errors = count;
      if (type == "W") warnings = count;
      if (type == "C") criticals = count;
    }
  } catch (const std::exception& error) {
    ::LogException(error);
  }
}
