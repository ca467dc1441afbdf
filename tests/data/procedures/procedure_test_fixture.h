#pragma once

#include <memory>
#include <string>

#include "data/storage/storage.h"
#include "ground/dbtesting/test_database.h"

// A copy of the tax schema with the storage open on it; Db() is a second
// connection that sees only what the storage committed.
class ProcedureDatabaseTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override;
  void SetUp() override;
  void TearDown() override;

  TStorage& Store() { return *storage_; }

  // Set-up rows written and committed state read on the second connection.
  void Sql(const std::string& text);
  // The first column of the first row, as text ("" without a row).
  std::string Text(const std::string& query);
  int Count(const std::string& from) { return std::stoi(Text("select count(*) from " + from)); }
  // The same read on the storage's own connection, the only one that sees
  // its import findings (QV_IMPORT_ERRORS is kept per connection).
  std::string StorageText(const std::string& query);
  int StorageCount(const std::string& from) { return std::stoi(StorageText("select count(*) from " + from)); }

 private:
  std::unique_ptr<TStorage> storage_;
};
