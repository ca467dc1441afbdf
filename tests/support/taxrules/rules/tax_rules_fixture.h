#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ground/dbtesting/test_database.h"

class TQorDbFolderService;
class TStorage;

// A copy of the tax schema with the program's storage open on it and the
// rules' row classes registered. Db() is a
// second connection: what it commits is another user's change.
class TaxRulesDatabaseTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override;
  void SetUp() override;
  void TearDown() override;

  TStorage& Store();
  // Runs one statement on the second connection and commits it.
  void Commit(const std::string& sql);
  // The first column of the first row of a query on the second connection.
  std::optional<std::string> Lookup(const std::string& sql);
};

// For the life of the scope the metadata's folder record of the suite "vns"
// names Folder as its updates folder, as the folder service holds it once
// read from the metadata database.
class ScopedSuiteUpdatesFolder {
 public:
  explicit ScopedSuiteUpdatesFolder(const std::string& folder);
  ~ScopedSuiteUpdatesFolder();
  ScopedSuiteUpdatesFolder(const ScopedSuiteUpdatesFolder&) = delete;
  ScopedSuiteUpdatesFolder& operator=(const ScopedSuiteUpdatesFolder&) = delete;

 private:
  std::unique_ptr<TQorDbFolderService> FPrevious;
};
