#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"

// Test support for code that needs a real database. Tests run against the
// embedded engine, each on its own database file in a temporary folder:
//
//   class PaymentTest : public db::testing::DatabaseTest {};   // empty database
//   TEST_F(PaymentTest, Posts) { db::Statement q(Db(), "..."); ... }
//
// Tests that need a schema build it once per test program in a template and
// start every test from a copy of its file, which is much faster than
// running the scripts again:
//
//   db::testing::DatabaseTemplate& TaxSchema() {
//     static db::testing::DatabaseTemplate t("tax", [](db::Database& db) { /* run scripts */ });
//     return t;
//   }
//   class TaxTest : public db::testing::DatabaseTest {
//     db::testing::DatabaseTemplate* Template() override { return &TaxSchema(); }
//   };
namespace db::testing {

// The user of embedded test connections (the engine does not check it).
inline constexpr const char* TestUser = "SYSDBA";

// Sets the database name and the test user on db.
void UseTestDatabase(Database& db, const std::string& path);
// Creates a database at path with the layer's defaults, but pages written
// without waiting for the disk, and leaves db connected.
void CreateTestDatabase(Database& db, const std::string& path);

// A database file built on first use and copied for each test that starts
// from it. Given a fingerprint of what the builder reads (the scripts' text,
// say), the file is kept and shared by every later test process with the same
// fingerprint, since ctest runs each suite in a process of its own; without
// one it is built once per process. Shared files live in $TAX_TEST_TEMPLATES
// (ctest sets the build's "test-templates" folder), else the temporary folder.
// Every template's pages are written without waiting for the disk.
class DatabaseTemplate {
 public:
  // Fills a new, connected database.
  using Builder = std::function<void(Database&)>;
  // Makes the database file at the path given, by any means.
  using FileBuilder = std::function<void(const std::string& file)>;
  DatabaseTemplate(std::string name, Builder build, std::string fingerprint = {});
  DatabaseTemplate(std::string name, FileBuilder build, std::string fingerprint = {});
  ~DatabaseTemplate();

  // Copies the template (building it first when needed) to path.
  void CopyTo(const std::string& path);
  // Puts a copy of the shared file in folder under the name that processes of
  // user uid look for when $TAX_TEST_TEMPLATES names that folder, so that a
  // test program run as another user need not build the template again.
  // Returns the copy's path. Only for a template with a fingerprint.
  std::string ShareWith(const std::string& folder, unsigned uid);

 private:
  void Build(const std::string& file);
  std::string SharedFile();
  std::string SharedStem(unsigned uid) const;

  std::string name_;
  FileBuilder build_;
  std::string fingerprint_;
  std::unique_ptr<TempFolder> folder_;
  std::string path_;
};

// The running test program's file and modification time: a fingerprint for
// templates made by code compiled into the program.
std::string ProgramBuildStamp();

// A fixture with a connected database of its own in a temporary folder.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Override to start from a copy of a template instead of an empty database.
  virtual DatabaseTemplate* Template() { return nullptr; }

  Database& Db() { return *db_; }
  const std::string& DatabasePath() const { return path_; }
  TempFolder& Folder() { return *folder_; }

 private:
  std::unique_ptr<TempFolder> folder_;
  std::unique_ptr<Database> db_;
  std::string path_;
};

}  // namespace db::testing
