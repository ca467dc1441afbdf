#pragma once

#include <string>

#include "foundation/services/eventlog/vns_custom_logger.h"

namespace db {
class Database;
}

// Writes each entry at once on the storage's connection, in a short
// transaction of its own that is committed straight away: logging neither
// commits nor rolls back the work pending in the storage's shared
// transaction, nor touches its caches or model heap. A write that fails goes
// to the log file and the entry is lost.
class TStorageLogger : public TVNSCustomLogger {
 public:
  // The connection must outlive the logger.
  explicit TStorageLogger(db::Database& database);

  void Log(char entryType, const std::string& description) override;

 private:
  db::Database& FDatabase;
};
