#pragma once

#include <memory>
#include <string>

#include "foundation/services/eventlog/vns_custom_logger.h"

namespace db {
class Database;
class Transaction;
}  // namespace db

// Writes entries on the storage's connection in a transaction of its own,
// next to the storage's shared one: the entries survive a rollback of the
// job's own work and become visible to others at Commit. Entries not
// committed when the logger is destroyed are discarded.
class TStorageTrxLogger : public TVNSCustomLogger {
 public:
  // The connection must outlive the logger.
  explicit TStorageTrxLogger(db::Database& database);
  ~TStorageTrxLogger() override;

  // A write that fails goes to the log file and the entry is lost.
  void Log(char entryType, const std::string& description) override;
  // Commits the entries so far and makes a fresh transaction ready.
  void Commit() override;
  // Counts in the logger's own transaction, so entries not yet committed
  // are counted. A failure goes to the log file and leaves the counts.
  void CountsByProcess(int& infos, int& errors, int& warnings, int& criticals, const std::string& process,
                       bool keep) override;

  // Creates the logger's transaction (started by its first statement);
  // raises std::runtime_error "Logger alt transaction already exists" when
  // the logger holds one. A failure to set it up goes to the log file and
  // leaves the logger without a transaction.
  void AltTrxBegin();
  // Commit or roll back the logger's transaction when it holds one, and free it.
  void AltTrxCommit();
  void AltTrxRollback();

  bool HasTransaction() const { return FTransaction != nullptr; }

 protected:
  // Makes the transaction AltTrxBegin sets up.
  virtual std::unique_ptr<db::Transaction> MakeTransaction(db::Database& database);

 private:
  db::Transaction& EnsureTransaction();

  db::Database& FDatabase;
  std::unique_ptr<db::Transaction> FTransaction;
};
