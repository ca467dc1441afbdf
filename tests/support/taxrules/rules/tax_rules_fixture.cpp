/*
 * Opens the program's storage on a test copy of the tax schema and gives tests a second connection
 * for writing and reading rows. The test database must exist before the storage is pointed at it
 * and opened, and the row classes are registered on the open storage. Commit and Lookup each use a
 * transaction of their own, so neither leaves one open between calls.
 */
#include "tax_rules_fixture.h"

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/metadata/metadata_services.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/schema/tax_schema.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

db::testing::DatabaseTemplate* TaxRulesDatabaseTest::Template() {
  return &TaxSchemaTemplate();
}

void TaxRulesDatabaseTest::SetUp() {
  DatabaseTest::SetUp();
  StartStorageUnit();
  db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
  Storage()->Open();
  RegisterTaxRulesRowClasses(*Storage());
}

void TaxRulesDatabaseTest::TearDown() {
  Storage()->Close();
  EndStorageUnit();
  DatabaseTest::TearDown();
}

TStorage& TaxRulesDatabaseTest::Store() {
  return *Storage();
}

void TaxRulesDatabaseTest::Commit(const std::string& sql) {
  db::Transaction transaction(Db());
  db::Statement statement(Db(), sql, &transaction);
  statement.Execute();
  statement.Close();
  transaction.Commit();
}

std::optional<std::string> TaxRulesDatabaseTest::Lookup(const std::string& sql) {
  db::Transaction transaction(Db());
  db::Statement query(Db(), sql, &transaction);
  query.Execute();
  std::optional<std::string> value;
  // A query without rows leaves the value empty, which callers can replace through value_or.
  if (!query.Eof()) value = query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return value;
}

// Moving the global service out leaves it null until the new one is set. The destructor moves the
// old one back, so nested scopes must end in reverse order.
ScopedSuiteUpdatesFolder::ScopedSuiteUpdatesFolder(const std::string& folder) : FPrevious(std::move(DbFolderService)) {
  DbFolderService = std::make_unique<TQorDbFolderService>();
  DbFolderService->SetSuite("vns");
  TQorDbFolder& record = DbFolderService->Folders().Add();
  record.Suite = "vns";
  record.UpdatesFolder = folder;
}

ScopedSuiteUpdatesFolder::~ScopedSuiteUpdatesFolder() {
  DbFolderService = std::move(FPrevious);
}
