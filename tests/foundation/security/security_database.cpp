/*
 * Gives each security test a private copy of a tax database whose schema is already built, plus
 * helpers to connect as a user, change rows and read a column. The first process to need the
 * schema runs the scripts into a shared file while others wait on a lock; the fixture's
 * constructor then copies that file. Execute and Column open a new connection for each call.
 */
#include "security_database.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "foundation/database/firebird_statement_executor.h"
#include "foundation/database/ibx_sql_script_interpreter.h"
#include "platform/db/statement.h"
#include "platform/db/testing/test_database.h"
#include "platform/db/transaction.h"

namespace fs = std::filesystem;

namespace {

// Runs one schema script, each statement committed as the schema manager does.
void RunScript(db::Database& database, const fs::path& script) {
  db::Transaction transaction(database);
  TFirebirdStatementExecutor executor(database, &transaction);
  TIbxSqlScriptInterpreter interpreter(&executor);
  // The executor lets go of its statement before the commit, and the commit is skipped when no
  // transaction is active.
  interpreter.AfterStatement = [&](TIbxSqlScriptInterpreter&) {
    executor.Close();
    if (transaction.Active()) transaction.Commit();
  };
  interpreter.SetFileName(script.string());
  interpreter.Execute();
  executor.Close();
  if (transaction.Active()) transaction.Commit();
}

std::vector<fs::path> SchemaScripts() {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(fs::path(TAX_SOURCE_DIR) / "schema" / "tax"))
    if (entry.path().extension() == ".sql") scripts.push_back(entry.path());
  // Directory order is unspecified; sorting fixes both the order of execution and the text that is
  // hashed below.
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

// A file lock held while the object lives.
class TFileLock {
 public:
  explicit TFileLock(const fs::path& file) : FHandle(open(file.c_str(), O_RDWR | O_CREAT, 0600)) {
    if (FHandle >= 0) flock(FHandle, LOCK_EX);
  }
  ~TFileLock() {
    // Closing the descriptor releases the lock; the lock file itself stays.
    if (FHandle >= 0) close(FHandle);
  }
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int FHandle;
};

// The tax schema takes a while to build, and every test runs in a process of
// its own: the database is built once for the scripts' present text and kept
// in the temporary folder for every later test process.
const fs::path& TaxSchema() {
  static const fs::path file = [] {
    std::string text;
    for (const fs::path& script : SchemaScripts()) {
      std::ifstream in(script, std::ios::binary);
      text += script.filename().string() + std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The hash covers each script's name and text, so an edited schema gets a new database; the
    // user id keeps users of a shared temporary folder apart.
    const std::string stem =
        "tax_security_schema_" + std::to_string(getuid()) + "_" + std::to_string(std::hash<std::string>{}(text));
    const fs::path built = fs::temp_directory_path() / (stem + ".fdb");
    // Taken before the existence check, so a process that waited finds the finished file and skips
    // the build.
    TFileLock lock(fs::temp_directory_path() / (stem + ".lock"));
    if (!fs::exists(built)) {
      // Built under a name of this process and renamed when complete, so a build that stops
      // halfway leaves no partial file under the final name.
      const fs::path building = fs::temp_directory_path() / (stem + "_" + std::to_string(getpid()) + ".fdb");
      // An earlier process with the same id may have left its file.
      fs::remove(building);
      db::Database database;
      db::testing::CreateTestDatabase(database, building.string());
      BuildTaxSchema(database);
      database.Disconnect();
      fs::rename(building, built);
    }
    return built;
  }();
  return file;
}

}  // namespace

void BuildTaxSchema(db::Database& database) {
  for (const fs::path& script : SchemaScripts()) RunScript(database, script);
}

SecurityDatabaseTest::SecurityDatabaseTest() : DatabasePath(Folder.File("tax.fdb")) {
  // Tests may change this copy freely; the shared file stays as built.
  fs::copy_file(TaxSchema(), DatabasePath);
}

std::unique_ptr<db::Database> SecurityDatabaseTest::Connect(const std::string& user) const {
  auto database = std::make_unique<db::Database>();
  db::testing::UseTestDatabase(*database, DatabasePath);
  database->SetParam("user_name", user);
  database->Connect();
  return database;
}

void SecurityDatabaseTest::Execute(const std::vector<std::string>& statements) const {
  auto database = Connect("SYSDBA");
  for (const std::string& sql : statements) database->ExecuteImmediate(sql);
}

std::vector<std::string> SecurityDatabaseTest::Column(const std::string& sql, const std::string& user) const {
  auto database = Connect(user);
  db::Transaction transaction(*database);
  db::Statement query(*database, sql, &transaction);
  std::vector<std::string> values;
  for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
  return values;
}

std::unique_ptr<TQorIbxAuthDataModule> SecurityDatabaseTest::Module(db::Database& connection,
                                                                    TServerAccountsFactory accounts) {
  auto module = std::make_unique<TQorIbxAuthDataModule>(connection, "qv", std::move(accounts));
  // The lambda holds this fixture, so the module must not outlive it; errors are gathered in the
  // order they are reported.
  module->SetErrorReporter([this](const std::exception& error) { ReportedErrors.push_back(error.what()); });
  return module;
}

void SecurityDatabaseTest::GivenClerks() const {
  // CLERK2 is put in no group, which the grant tests use as the case without privileges.
  Execute({
      "insert into sy_ath_users values ('CLERK1', 'Cora', 'Clerk')",
      "insert into sy_ath_users values ('CLERK2', 'Carl', 'Clerk')",
      "insert into sy_ath_groups values ('QV_CLERKS', 'Clerks')",
      "insert into sy_ath_rights values ('QV_Cashier', 'Take payments')",
      "insert into sy_ath_rights values ('QV_Void_Receipt', 'Void receipts')",
      "insert into sy_ath_groups_rights values ('QV_CLERKS', 'QV_Cashier')",
      "insert into sy_ath_groups_users values ('QV_CLERKS', 'CLERK1')",
  });
}
