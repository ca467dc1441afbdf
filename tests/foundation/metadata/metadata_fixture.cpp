/*
 * Points the data and config locations at new temporary folders, then builds the User options and
 * the services on them; teardown releases everything again. The environment must be set before the
 * services are made, or they could look in the real home.
 */
#include "foundation/metadata/metadata_fixture.h"

#include <stdlib.h>

#include "foundation/metadata/metadata_services.h"
#include "foundation/metadata/mmd_storage.h"
#include "foundation/options/option_files.h"
#include "platform/db/database.h"
#include "platform/db/testing/test_database.h"

void MetadataTest::SetUp() {
  data_ = std::make_unique<db::testing::TempFolder>();
  config_ = std::make_unique<db::testing::TempFolder>();
  setenv("XDG_DATA_HOME", data_->Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", config_->Path().c_str(), 1);
  unsetenv("Alias-Filter");
  {
    // Lets the test support choose the embedded engine's lock folder.
    db::Database unused;
    db::testing::UseTestDatabase(unused, data_->File("unused.fdb"));
  }
  UserOptionsFile = std::make_unique<TMavrelIniFile>(config_->File("user.ini"), "Usr");
  InitMetadataServices();
}

void MetadataTest::TearDown() {
  InitMetadataServices();
  // The storage is closed while its folder still exists; the folders go last.
  mmd::Storage()->Close();
  UserOptionsFile.reset();
  unsetenv("Alias-Filter");
  config_.reset();
  data_.reset();
}

void MetadataTest::AssignLocalDefaults() {
  AssignDefaults("vns", "<local>", "QV");
}
