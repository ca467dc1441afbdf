#pragma once

#include <optional>
#include <string>

#include "ground/dbtesting/test_database.h"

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
