#pragma once

#include <memory>

#include "platform/db/testing/test_database.h"
#include "storage/storage.h"

// A copy of the tax schema with the storage open on it; Db() is a second
// connection that sees only what the storage committed.
class ProcedureDatabaseTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override;
  void SetUp() override;
  void TearDown() override;

  TStorage& Store() { return *storage_; }

 private:
  std::unique_ptr<TStorage> storage_;
};
