/*
 * Takes the server's host and login from the environment, and uses them to open connections and
 * look up accounts.
 */
#include "ground/dbtesting/test_server.h"

#include <cstdlib>

namespace db::testing {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::optional<TestServer> FindTestServer() {
  TestServer server;
  server.host = Environment("TAX_TEST_SERVER");
  server.login.user = Environment("TAX_TEST_SERVER_USER");
  server.login.password = Environment("TAX_TEST_SERVER_PASSWORD");
  // One variable unset or empty means no server, since Environment turns unset into empty.
  if (server.host.empty() || server.login.user.empty() || server.login.password.empty()) return std::nullopt;
  return server;
}

std::unique_ptr<Database> TestServer::Connect(const std::string& path, const std::string& user,
                                             const std::string& password, bool open) const {
  auto database = std::make_unique<Database>();
  database->SetDatabaseName(DatabaseName(path));
  database->SetParam("user_name", user);
  database->SetParam("password", password);
  // With `open` false the caller gets the name and login set but no connection yet, so it can set
  // further parameters first.
  if (open) database->Connect();
  return database;
}

std::optional<ServerUser> TestServer::Account(const std::string& name) const {
  // Asks the server for the list on each call, so accounts added since are seen.
  for (const ServerUser& user : Accounts().List(host))
    if (user.userName == name) return user;
  return std::nullopt;
}

}  // namespace db::testing
