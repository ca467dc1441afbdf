#pragma once

#include <string>

#include "bench_tax_storage.h"
#include "ground/db/database.h"
#include "ground/dbtesting/test_database.h"
#include "support/data/procedures/worked_example.h"
#include "support/schema/tax_schema.h"

namespace bench {

// The program's storage on a new tax database at `path`: the schema, the
// worked example and what `add` writes.
inline db::Database& OpenWorkedExampleStorage(const std::string& path, void (*add)(db::Database&)) {
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    AddWorkedExample(database, 1);
    add(database);
    database.Disconnect();
  }
  return bench::OpenTaxStorage(path).Database();
}

}  // namespace bench
