/*
 * Gives each test an open storage on its own test database. Readers and writers are registered by
 * table name outside the storage object, so SetUp adds them before opening it and TearDown has to
 * take them out again.
 */
#include "storage/table_access/table_access_fixture.h"

#include "models/table_model_registry.h"
#include "platform/db/transaction.h"

void TableAccessTest::SetUp() {
  DatabaseTest::SetUp();
  RegisterTableReaders();
  RegisterTableWriters();
  storage = std::make_unique<TStorage>();
  db::testing::UseTestDatabase(storage->Database(), DatabasePath());
  storage->Open();
}

void TableAccessTest::TearDown() {
  // The storage goes first, while its registrations and database are still there.
  storage.reset();
  for (const TTableModelInfo& table : TableModelRegistry()) {
    TStorageCore::RegisterTableWriter(std::string(table.Table), nullptr);
    TStorageCore::RegisterTableReader(std::string(table.Table), nullptr);
  }
  DatabaseTest::TearDown();
}

void TableAccessTest::Execute(const std::string& sql) {
  db::Transaction transaction(Db());
  transaction.Start();
  db::Statement statement(Db(), sql, &transaction);
  statement.Execute();
  statement.Close();
  transaction.Commit();
}

std::vector<std::string> TableAccessTest::Pending(const std::unique_ptr<TCustomModelMutator>& writer) {
  // Casting to a reference throws std::bad_cast if the mutator is not a TTableWriter.
  auto& tableWriter = dynamic_cast<TTableWriter&>(*writer);
  TTableWriter::TStatements statements = tableWriter.PendingStatements();
  std::vector<std::string> all = statements.Deletes;
  all.insert(all.end(), statements.Writes.begin(), statements.Writes.end());
  return all;
}
