#pragma once

#include <memory>
#include <string>

#include "data/storage/storage_core.h"
#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_model_enumerator.h"
#include "foundation/services/model/custom_models.h"
#include "ground/dbtesting/test_database.h"

// Small hand-written tables for the storage's own tests, built the way the
// generated rows, readers and writers are: PARENTS and CHILDREN (CHILDREN.
// PARENTID references PARENTS, no cascade) and NOTES, each with the columns
// ID, PARENTID and TXT (VARCHAR(10)).

struct TTestValues {
  int Id = 0;
  int ParentId = 0;
  std::string Txt;
};

class TTestRow : public TCustomModel {
 public:
  TTestRow() : state_(std::make_shared<TTestValues>()) {}

  int Id() const { return state_->Id; }
  int ParentId() const { return state_->ParentId; }
  const std::string& Txt() const { return state_->Txt; }
  void SetId(int value);
  void SetParentId(int value);
  void SetTxt(const std::string& value);

  void Assign(const TCustomModel& source) override;
  void Clone(const TCustomModel& source) override;
  bool SharesStateWith(const TTestRow& other) const { return state_ == other.state_; }

  int dataInitializedCalls = 0;
  void DataInitialized() override { ++dataInitializedCalls; }

 private:
  std::shared_ptr<TTestValues> state_;
};

inline TTestRow& RowAt(const TCustomModels& rows, int index) {
  return static_cast<TTestRow&>(*rows.GetItem(index));
}

TModelFactory TestRows();

// A table's two caches and its writer.
struct TTestTable {
  std::string Name;
  std::string Generator;
  std::unique_ptr<TCustomModels> Snapshot;
  std::unique_ptr<TCustomModels> Working;
  std::unique_ptr<TCustomModelMutator> Writer;
  int32_t TemporaryKeys = 0;
};

class TTestStorage : public TStorageCore {
 public:
  TTestStorage();
  ~TTestStorage() override;

  TTestTable Parents;
  TTestTable Children;
  TTestTable Notes;

  // A new working row with the table's next temporary key.
  TTestRow& AddRow(TTestTable& table, int parentId, const std::string& txt);
  // The parent's generator key, cascaded to CHILDREN.PARENTID.
  void CascadeParentKey(TCustomModel* snapshotTwin, TCustomModel& working);

  TSqlFragmentNames FragmentNames(std::string_view table) override { return {table, {"ID", "PARENTID", "TXT"}, {}}; }

  using TStorageCore::FillFromReader;
  using TStorageCore::NextTemporaryKey;
  using TStorageCore::TransactionIdleTimer;
  using TStorageCore::TRowPlacement;

  // How many statements the writers ran, in order ("insert PARENTS 5", "delete CHILDREN 7").
  std::vector<std::string> Written;
  // A hook run before each written statement (to make one fail).
  std::function<void(const std::string& statement)> BeforeWrite;

 protected:
  void CreateTables() override;
  void FreeTables() override;
  void ClearTableCaches() override;
  std::vector<TUnitTable> UnitOfWorkTables() override;
};

// Reads rows of a test table into its caches, as the generated readers do: a
// row already cached is yielded as it is, a new one gets a snapshot twin.
class TTestReader : public TTableReader {
 public:
  TTestReader(TTestStorage& storage, TTestTable& table, std::string sql);
  bool MoveNext() override;
  void Reset() override;
  TCustomModel* Current() const override { return current_; }

 private:
  TTestStorage& storage_;
  TTestTable& table_;
  std::string sql_;
  std::unique_ptr<db::Statement> query_;
  TCustomModel* current_ = nullptr;
};

// The test tables' schema, built once per test program.
db::testing::DatabaseTemplate& TestTablesSchema();

class StorageTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TestTablesSchema(); }
  void SetUp() override;
  void TearDown() override;

  // Rows of a table as "ID:PARENTID:TXT" in key order, read in a transaction of its own.
  std::vector<std::string> Committed(const std::string& table);
  // The generator's current value.
  int GeneratorValue(const std::string& generator);

  std::unique_ptr<TTestStorage> storage;
};
