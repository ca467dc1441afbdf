/*
 * Opens a storage on the test's copy of the tax schema and closes it before the base fixture tears
 * down.
 */
#include "procedure_test_fixture.h"

#include "support/tax_schema.h"

db::testing::DatabaseTemplate* ProcedureDatabaseTest::Template() {
  return &TaxSchemaTemplate();
}

void ProcedureDatabaseTest::SetUp() {
  DatabaseTest::SetUp();
  storage_ = std::make_unique<TStorage>();
  db::testing::UseTestDatabase(storage_->Database(), DatabasePath());
  storage_->Open();
}

void ProcedureDatabaseTest::TearDown() {
  storage_->Close();
  storage_.reset();
  DatabaseTest::TearDown();
}
