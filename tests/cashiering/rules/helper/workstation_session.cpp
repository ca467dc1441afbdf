/*
 * Opens the process-wide storage first and builds the rights module on its database; closing runs
 * the other way round. The caller owns the module and the global pointer only borrows it, so the
 * module must live until CloseWorkstation.
 */
#include "workstation_session.h"

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

std::unique_ptr<TQorIbxAuthDataModule> OpenWorkstation(const char* database, const char* user, const char* password) {
  StartStorageUnit();
  TStorage& storage = *Storage();
  storage.Database().SetDatabaseName(database);
  storage.Database().SetParam("user_name", user);
  if (*password != 0) storage.Database().SetParam("password", password);
  storage.Open();
  RegisterTaxRulesRowClasses(storage);
  UserOptionsFile = std::make_unique<TMavrelIniFile>("/dev/null", "Usr");
  auto rights = std::make_unique<TQorIbxAuthDataModule>(storage.Database(), "qv");
  QorIbxAuthDataModule = rights.get();
  return rights;
}

void CloseWorkstation(std::unique_ptr<TQorIbxAuthDataModule> rights) {
  // Cleared before the module is destroyed, so the global never dangles.
  QorIbxAuthDataModule = nullptr;
  // Destroyed while the database it was built on is still open.
  rights.reset();
  Storage()->Close();
  EndStorageUnit();
}
