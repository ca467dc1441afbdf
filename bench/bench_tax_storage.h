#pragma once

#include <string>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/dbtesting/test_database.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace bench {

// The program's storage opened on the test database at `path`, with the tax
// rules' row classes, its date 2025-02-10 (the worked example's).
inline TStorage& OpenTaxStorage(const std::string& path) {
  StartStorageUnit();
  TStorage& storage = *Storage();
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  RegisterTaxRulesRowClasses(storage);
  storage.SetTestDate(EncodeDate(2025, 2, 10));
  return storage;
}

}  // namespace bench
