#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/tax_schema.h"
#include "platform/db/statement.h"
#include "platform/db/testing/test_database.h"
#include "storage/storage.h"
#include "storage/table_readers.h"
#include "storage/table_writers.h"

// An open TStorage with the generated readers and writers on a fresh copy of
// the tax schema.
class TableAccessTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  void SetUp() override;
  void TearDown() override;

  // Runs one statement on the test's own connection, committed.
  void Execute(const std::string& sql);
  // A row in both caches as if it had been read: the working row, its twin a clone.
  template <class Collection>
  auto* Loaded(Collection& working, Collection& snapshot) {
    auto* row = working.Add();
    auto* twin = snapshot.Add();
    row->TwinItemID = twin->ID();
    twin->TwinItemID = row->ID();
    twin->SyncKeyId = row->SyncKeyId;
    return row;
  }
  template <class Row>
  void TakeSnapshot(Row& row, TCustomModels& snapshot) {
    snapshot.FindItemID(row.TwinItemID)->Clone(row);
  }
  // The statements a table's writer would run, deletions first.
  static std::vector<std::string> Pending(const std::unique_ptr<TCustomModelMutator>& writer);

  std::unique_ptr<TStorage> storage;
};
