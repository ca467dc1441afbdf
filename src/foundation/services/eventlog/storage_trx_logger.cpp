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
  try {
    AltTrxRollback();
  } catch (const std::exception& error) {
    ::LogException(error);
  }
}

void TStorageTrxLogger::AltTrxBegin() {
  if (FTransaction) throw std::runtime_error("Logger alt transaction already exists");
  auto transaction = std::make_unique<db::Transaction>(FDatabase);
  transaction->SetAutoStopAction(db::TransactionAction::None);
  transaction->SetDefaultAction(db::TransactionAction::Rollback);
  transaction->SetIdleTimer(std::chrono::milliseconds(0));
  FTransaction = std::move(transaction);
}

void TStorageTrxLogger::AltTrxCommit() {
  if (!FTransaction) return;
  std::unique_ptr<db::Transaction> transaction = std::move(FTransaction);
  if (transaction->Active()) transaction->Commit();
}

void TStorageTrxLogger::AltTrxRollback() {
  if (!FTransaction) return;
  std::unique_ptr<db::Transaction> transaction = std::move(FTransaction);
  if (transaction->Active()) transaction->Rollback();
}

void TStorageTrxLogger::EnsureTransaction() {
  if (!FTransaction) AltTrxBegin();
}

void TStorageTrxLogger::Log(char entryType, const std::string& description) {
  try {
    EnsureTransaction();
    InsertEventEntry(FDatabase, *FTransaction, NewEntry(entryType, description));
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
  if (!keep) infos = errors = warnings = criticals = 0;
  try {
    EnsureTransaction();
    db::Statement query(FDatabase,
                        "select entry_type, count(entry_type) as cnt from sy_evt_entries "
                        "where entry_process = :process and entry_type in ('I','E','W','C') "
                        "group by entry_type",
                        FTransaction.get());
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
