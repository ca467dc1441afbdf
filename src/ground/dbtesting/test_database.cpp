#include "ground/dbtesting/test_database.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace db::testing {

void UseTestDatabase(Database& db, const std::string& path) {
  db.SetDatabaseName(path);
  db.SetParam("user_name", TestUser);
}

void CreateTestDatabase(Database& db, const std::string& path) {
  UseTestDatabase(db, path);
  // Test databases are thrown away: waiting for the disk at every page
  // written costs most of a test's time and protects nothing. Copies of a
  // template keep the setting.
  db.SetParam("force_write", "0");
  db.CreateDatabase();
}

DatabaseTemplate::DatabaseTemplate(std::string name, Builder build, std::string fingerprint)
    : DatabaseTemplate(
          std::move(name),
          FileBuilder([build = std::move(build)](const std::string& file) {
            Database db;
            CreateTestDatabase(db, file);
            build(db);
            db.Disconnect();
          }),
          std::move(fingerprint)) {}

DatabaseTemplate::DatabaseTemplate(std::string name, FileBuilder build, std::string fingerprint)
    : name_(std::move(name)), build_(std::move(build)), fingerprint_(std::move(fingerprint)) {}

DatabaseTemplate::~DatabaseTemplate() = default;

void DatabaseTemplate::Build(const std::string& file) {
  build_(file);
  // A file the program made itself waits for the disk at every page: no
  // template does.
  Database db;
  UseTestDatabase(db, file);
  db.SetParam("force_write", "0");
  db.Connect();
  db.Disconnect();
}

// Raised whenever Build makes a different file from the same fingerprint.
constexpr const char* TemplateRecipe = "2";

// Built once under a file lock, then renamed into place whole, so that
// processes starting together neither build twice nor copy half a file.
std::string DatabaseTemplate::SharedFile() {
  const char* chosen = std::getenv("TAX_TEST_TEMPLATES");
  const std::filesystem::path folder =
      chosen && *chosen ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  const std::string stem = SharedStem(getuid());
  const std::filesystem::path built = folder / (stem + ".fdb");
  const int lock = open((folder / (stem + ".lock")).c_str(), O_RDWR | O_CREAT, 0600);
  if (lock >= 0) flock(lock, LOCK_EX);
  try {
    if (!std::filesystem::exists(built)) {
      const std::filesystem::path building = folder / (stem + "-" + std::to_string(getpid()) + ".fdb");
      std::filesystem::remove(building);
      Build(building.string());
      std::filesystem::rename(building, built);
    }
  } catch (...) {
    if (lock >= 0) close(lock);
    throw;
  }
  if (lock >= 0) close(lock);
  return built.string();
}

std::string DatabaseTemplate::SharedStem(unsigned uid) const {
  return "tax-test-template-" + name_ + "-" + std::to_string(uid) + "-" +
         std::to_string(std::hash<std::string>{}(fingerprint_ + TemplateRecipe));
}

std::string DatabaseTemplate::ShareWith(const std::string& folder, unsigned uid) {
  if (fingerprint_.empty()) throw std::logic_error("the template " + name_ + " is not shared between processes");
  if (path_.empty()) path_ = SharedFile();
  const std::filesystem::path copy = std::filesystem::path(folder) / (SharedStem(uid) + ".fdb");
  std::filesystem::copy_file(path_, copy, std::filesystem::copy_options::overwrite_existing);
  return copy.string();
}

std::string ProgramBuildStamp() {
  const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
  return program.string() + "@" +
         std::to_string(std::filesystem::last_write_time(program).time_since_epoch().count());
}

void DatabaseTemplate::CopyTo(const std::string& path) {
  if (path_.empty()) {
    if (!fingerprint_.empty()) {
      path_ = SharedFile();
    } else {
      auto folder = std::make_unique<TempFolder>();
      const std::string file = folder->File(name_ + ".fdb");
      Build(file);
      folder_ = std::move(folder);
      path_ = file;
    }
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
