#include "platform/db/testing/test_database.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

namespace db::testing {

namespace {

// The embedded engine keeps its lock files in /tmp/firebird, shared by the
// processes that open one database. When another user made that folder this
// user cannot use it; tests then take a lock folder of their own (processes
// they start inherit it).
void ChooseLockFolder() {
  static const bool chosen = [] {
    const char* standard = "/tmp/firebird";
    if (std::getenv("FIREBIRD_LOCK") == nullptr && access(standard, F_OK) == 0 &&
        access(standard, R_OK | W_OK | X_OK) != 0) {
      std::string own = std::string(standard) + "-" + std::to_string(getuid());
      setenv("FIREBIRD_LOCK", own.c_str(), 0);
    }
    return true;
  }();
  (void)chosen;
}

}  // namespace

void UseTestDatabase(Database& db, const std::string& path) {
  ChooseLockFolder();
  db.SetDatabaseName(path);
  db.SetParam("user_name", TestUser);
}

void CreateTestDatabase(Database& db, const std::string& path) {
  UseTestDatabase(db, path);
  db.CreateDatabase();
}

DatabaseTemplate::DatabaseTemplate(std::string name, Builder build)
    : name_(std::move(name)), build_(std::move(build)) {}

DatabaseTemplate::~DatabaseTemplate() = default;

void DatabaseTemplate::CopyTo(const std::string& path) {
  if (path_.empty()) {
    auto folder = std::make_unique<TempFolder>();
    std::string file = folder->File(name_ + ".fdb");
    {
      Database db;
      CreateTestDatabase(db, file);
      build_(db);
      db.Disconnect();
    }
    folder_ = std::move(folder);
    path_ = file;
  }
  std::filesystem::copy_file(path_, path, std::filesystem::copy_options::overwrite_existing);
}

void DatabaseTest::SetUp() {
  folder_ = std::make_unique<TempFolder>();
  path_ = folder_->File("test.fdb");
  db_ = std::make_unique<Database>();
  if (DatabaseTemplate* source = Template()) {
    source->CopyTo(path_);
    UseTestDatabase(*db_, path_);
    db_->Connect();
  } else {
    CreateTestDatabase(*db_, path_);
  }
}

void DatabaseTest::TearDown() {
  db_.reset();
  folder_.reset();
}

}  // namespace db::testing
