#include "metadata_fixture.h"

#include <stdlib.h>

#include <filesystem>

#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_schema.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/database.h"
#include "ground/dbtesting/test_database.h"

namespace {

// A metadata database made by the program itself, once per build of the
// test program and shared by its suites.
db::testing::DatabaseTemplate& MetadataDatabaseTemplate() {
  static db::testing::DatabaseTemplate metadata(
      "metadata", db::testing::DatabaseTemplate::FileBuilder([](const std::string& file) {
        // Folders of its own, so that no test's folders depend on which
        // suite happened to make the template.
        db::testing::TempFolder folder;
        setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
        TQorOsOptionsService service;
        service.SetServerName("<local>");
        mmd::Storage()->Close();
        std::filesystem::copy_file(folder.Path() + "/mavrel/mavrel_metadata.fdb", file);
      }),
      std::string(MetadataSchemaScript()) + db::testing::ProgramBuildStamp());
  return metadata;
}

}  // namespace

void MetadataTest::SetUp() {
  SetLocalServerPort(NoLocalServer);
  data_ = std::make_unique<db::testing::TempFolder>();
  config_ = std::make_unique<db::testing::TempFolder>();
  unsetenv("Alias-Filter");
  {
    // Lets the test support choose the embedded engine's lock folder.
    db::Database unused;
    db::testing::UseTestDatabase(unused, data_->File("unused.fdb"));
  }
  if (StartsWithMetadataDatabase()) {
    std::filesystem::create_directories(DataFolder());
    MetadataDatabaseTemplate().CopyTo(DataFolder() + "mavrel_metadata.fdb");
  }
  setenv("XDG_DATA_HOME", data_->Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", config_->Path().c_str(), 1);
  LogFileName = config_->File("test.log");
  UserOptionsFile = std::make_unique<TMavrelIniFile>(config_->File("user.ini"), "Usr");
  InitMetadataServices();
}

void MetadataTest::TearDown() {
  SetLocalServerPort(0);
  InitMetadataServices();
  mmd::Storage()->Close();
  UserOptionsFile.reset();
  LogFileName.clear();
  unsetenv("Alias-Filter");
  config_.reset();
  data_.reset();
}

void MetadataTest::AssignLocalDefaults() {
  AssignDefaults("vns", "<local>", "QV");
}
