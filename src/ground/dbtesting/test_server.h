#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ground/db/database.h"
#include "ground/db/server_users.h"
#include "ground/db/service_login.h"

// The Firebird server of the test run, when there is one: `make test` starts
// one on loopback and passes TAX_TEST_SERVER, TAX_TEST_SERVER_USER and
// TAX_TEST_SERVER_PASSWORD. Server-mode tests skip when it is absent.
namespace db::testing {

struct TestServer {
  std::string host;
  ServiceLogin login;

  // "host:path" for a database file on the server's machine.
  std::string DatabaseName(const std::string& path) const { return host + ":" + path; }
  // A connection of the user to the database file on the server, connected
  // unless `open` is false.
  std::unique_ptr<Database> Connect(const std::string& path, const std::string& user, const std::string& password,
                                    bool open = true) const;
  // The server's user accounts, as its administrator.
  ServerUsers Accounts() const { return ServerUsers(login); }
  // The account of that name, when the server has one.
  std::optional<ServerUser> Account(const std::string& name) const;
};

std::optional<TestServer> FindTestServer();

}  // namespace db::testing
