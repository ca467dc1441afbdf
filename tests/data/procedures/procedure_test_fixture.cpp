/*
 * Gives a test two connections to one database, the storage's and Db(), and commits after each
 * helper's statement so that neither side reads stale or unseen rows.
 */
#include "procedure_test_fixture.h"

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/schema/tax_schema.h"

db::testing::DatabaseTemplate* ProcedureDatabaseTest::Template() {
  return &TaxSchemaTemplate();
}

void ProcedureDatabaseTest::SetUp() {
  DatabaseTest::SetUp();
  storage_ = std::make_unique<TStorage>();
  // The storage has to be pointed at the test's copy before it opens.
  db::testing::UseTestDatabase(storage_->Database(), DatabasePath());
  storage_->Open();
}

void ProcedureDatabaseTest::TearDown() {
  // The reverse of SetUp: the storage lets go of the database before the base class tears it down.
  storage_->Close();
  storage_.reset();
  DatabaseTest::TearDown();
}

void ProcedureDatabaseTest::Sql(const std::string& text) {
  db::Statement(Db()).ExecuteText(text);
  Db().DefaultTransaction().Commit();
}

std::string ProcedureDatabaseTest::StorageText(const std::string& query) {
  db::Transaction reader(Store().Database());
  db::Statement q(Store().Database(), query, &reader);
  q.Execute();
  std::string value = q.Eof() ? "" : q.Fields(0).AsString();
  q.Close();
  reader.Commit();
  return value;
}

std::string ProcedureDatabaseTest::Text(const std::string& query) {
  db::Statement q(Db(), query);
  q.Execute();
  std::string value = q.Eof() ? "" : q.Fields(0).AsString();
  q.Close();
  // Ends the read, so that the next one starts a new transaction and sees what was committed
  // meanwhile.
  Db().DefaultTransaction().Commit();
  return value;
}
