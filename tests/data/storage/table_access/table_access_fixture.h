#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/table_readers.h"
#include "data/storage/table_writers.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_schema.h"

struct TTableModelInfo;
struct TTableColumnInfo;
struct TDomainInfo;

// Columns the database sets itself: the server's time and user, columns kept
// by triggers, and columns the writers leave out.
bool SetByTheDatabase(const TTableColumnInfo& column, const TDomainInfo& domain);
// Sets every column the writer writes, but a temporary key, to a value the
// table accepts. Whole numbers are 1, so that each reference meets its
// parent's key: given keys are 1, and fresh generators give 1 first.
void FillWithSamples(TCustomModel& row, const TTableModelInfo& table);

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
