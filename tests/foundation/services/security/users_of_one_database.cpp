/*
 * Privilege tests get their databases, accounts and connections here, with one set of calls for
 * both a Firebird server and the embedded engine. GivenDatabase sets Path, which each later
 * Connect reads, so it has to come before any query. Connect opens a fresh connection, while
 * CanRun and Refusal share the ones that Kept stores by user and role. Databases and accounts are
 * recorded as they are made, and TearDown removes them again when a server is in use.
 */
#include "users_of_one_database.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/foundation/services/security_database.h"
#include "support/schema/tax_schema.h"

void UsersOfOneDatabaseTest::SetUp() {
  Server = db::testing::FindTestServer();
  std::filesystem::permissions(Folder.Path(), std::filesystem::perms::all);
}

void UsersOfOneDatabaseTest::TearDown() {
  // Kept connections would stop the server from dropping the databases they are attached to.
  FConnections.clear();
  if (!Server) return;
  for (const std::string& path : FDatabases) {
    try {
      // Connect takes the file from Path, so each recorded database has to become the current one
      // before it can be dropped.
      Path = path;
      Connect(Owner())->DropDatabase();
    } catch (const std::exception&) {
      // Already gone.
    }
  }
  for (const std::string& name : FAccounts) {
    try {
      Server->Accounts().Delete(name, Server->host);
    } catch (const std::exception&) {
      // Already gone.
    }
  }
}

void UsersOfOneDatabaseTest::GivenAccounts(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // The embedded engine needs no accounts: Connect passes it just a user name.
    if (!Server) continue;
    Server->Accounts().Add({Name(name), Password, "", "", "", false}, Server->host);
    // Recorded after Add has returned, so an account that could not be made is not listed for
    // removal.
    FAccounts.push_back(Name(name));
  }
}

// With process id 4711, CLERK becomes CLERK4711 on a server and stays CLERK on the embedded
// engine. Statements that name a user must therefore go through Name.
std::string UsersOfOneDatabaseTest::Name(const std::string& name) const {
  return Server ? name + std::to_string(getpid()) : name;
}

void UsersOfOneDatabaseTest::GivenDatabase(const std::string& file) {
  // Kept finds connections by user and role without the path, so one left open would go on
  // answering for the previous database.
  Reconnect();
  Path = Folder.File(file);
  TaxSchemaTemplate().CopyTo(Path);
  FDatabases.push_back(Path);
}

void UsersOfOneDatabaseTest::NoteEngine() const {
  if (!Server) std::cout << "[ NOTE     ] no Firebird server in this run: the table runs on the embedded engine\n";
}

std::string UsersOfOneDatabaseTest::Owner() const {
  return Server ? Server->login.user : db::testing::TestUser;
}

std::unique_ptr<db::Database> UsersOfOneDatabaseTest::Connect(const std::string& user, const std::string& role) const {
  const bool owner = user == Owner();
  std::unique_ptr<db::Database> database;
  if (Server) {
    // Left unopened, because the role has to be set before the login to take effect.
    database = Server->Connect(Path, user, owner ? Server->login.password : Password, false);
  } else {
    database = std::make_unique<db::Database>();
    db::testing::UseTestDatabase(*database, Path);
    // Set after UseTestDatabase, so that the connection is made in the name of the user asked for.
    database->SetParam("user_name", user);
  }
  if (!role.empty()) database->SetParam("sql_role_name", role);
  database->Connect();
  return database;
}

void UsersOfOneDatabaseTest::Execute(const std::string& user, const std::vector<std::string>& statements,
                                     const std::string& role) {
  // One connection serves the whole list; a statement that throws ends it, and those before it
  // stay committed.
  auto database = Connect(user, role);
  for (const std::string& sql : statements) database->ExecuteImmediate(sql);
}

std::vector<std::string> UsersOfOneDatabaseTest::Column(const std::string& sql) const {
  auto database = Connect(Owner());
  db::Transaction transaction(*database);
  db::Statement query(*database, sql, &transaction);
  std::vector<std::string> values;
  for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
  return values;
}

db::Database& UsersOfOneDatabaseTest::Kept(const std::string& user, const std::string& role) {
  // The key joins both parts, as in CLERK/ without a role. A login that throws leaves the slot
  // empty, so the next call tries again.
  std::unique_ptr<db::Database>& connection = FConnections[user + "/" + role];
  if (!connection) connection = Connect(user, role);
  return *connection;
}

bool UsersOfOneDatabaseTest::CanRun(const std::string& user, const std::string& sql, const std::string& role) {
  return MayRun(Kept(user, role), sql);
}

std::string UsersOfOneDatabaseTest::Refusal(const std::string& user, const std::string& sql, const std::string& role) {
  db::Database& connection = Kept(user, role);
  try {
    db::Transaction transaction(connection);
    // With nowait a lock held by another connection comes back as an error at once instead of
    // hanging the test.
    transaction.SetParams({"read_committed", "rec_version", "nowait"});
    db::Statement statement(connection, sql, &transaction);
    statement.Execute();
    // The commit lies inside the try, so an error that appears only at commit is returned as well.
    transaction.Commit();
    return {};
  } catch (const std::exception& error) {
    return error.what();
  }
}

void UsersOfOneDatabaseTest::Reconnect() {
  FConnections.clear();
}

std::unique_ptr<TQorIbxAuthDataModule> UsersOfOneDatabaseTest::Module(db::Database& connection) {
  // The factory returns null, which keeps the module away from server accounts. The module works
  // on the caller's connection, which must outlive it.
  auto module = std::make_unique<TQorIbxAuthDataModule>(
      connection, "qv", [](db::Database&) { return std::unique_ptr<IServerAccounts>(); });
  // A reported error fails the running test without stopping it.
  module->SetErrorReporter([](const std::exception& error) { ADD_FAILURE() << error.what(); });
  return module;
}

void UsersOfOneDatabaseTest::GrantAs(const std::string& user) {
  auto connection = Connect(user);
  Module(*connection)->GrantDbRights();
}
