#pragma once

#include <string>
#include <vector>

namespace db {
class Database;
}

// The templates that offer to post a parcel note when printed: the rows of
// SY_RPT_NOTED_REPORTS, by path relative to the report folder (or to the
// custom templates' folder).
class TNotedReportsStore {
 public:
  explicit TNotedReportsStore(db::Database& database) : FDatabase(database) {}

  // Every stored path, in key order.
  std::vector<std::string> Load();
  // Adds a row for each noted path not stored yet and deletes the row of each
  // removed path, all in one transaction: on an error nothing is stored and
  // the error passes on. A path both noted and removed stays (the last choice).
  void Save(const std::vector<std::string>& noted, const std::vector<std::string>& removed);

 private:
  db::Database& FDatabase;
};
