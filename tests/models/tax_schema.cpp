/*
 * Builds the tax schema from its .sql scripts and offers that build as a database template for
 * tests.
 */
#include "models/tax_schema.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "foundation/database/firebird_statement_executor.h"
#include "platform/db/transaction.h"

void RunTaxSchemaScripts(db::Database& database) {
  std::vector<std::filesystem::path> scripts;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TAX_SOURCE_DIR) / "schema/tax")) {
    if (entry.path().extension() == ".sql") scripts.push_back(entry.path());
  }
  // A directory iterator promises no order, so the sort alone lets later scripts rely on earlier
  // ones.
  std::sort(scripts.begin(), scripts.end());
  for (const auto& script : scripts) {
    db::Transaction& transaction = database.DefaultTransaction();
    // Each script's tables are committed before the next script uses them.
    transaction.Start();
    ExecuteSqlScript(database, script.string());
    transaction.Commit();
  }
}

db::testing::DatabaseTemplate& TaxSchemaTemplate() {
  static db::testing::DatabaseTemplate schema("tax", RunTaxSchemaScripts);
  return schema;
}
