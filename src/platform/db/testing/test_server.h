#pragma once

#include <optional>
#include <string>

#include "platform/db/service_login.h"

// The Firebird server of the test run, when there is one: `make test` starts
// one on loopback and passes TAX_TEST_SERVER, TAX_TEST_SERVER_USER and
// TAX_TEST_SERVER_PASSWORD. Server-mode tests skip when it is absent.
namespace db::testing {

struct TestServer {
  std::string host;
  ServiceLogin login;

  // "host:path" for a database file on the server's machine.
  std::string DatabaseName(const std::string& path) const { return host + ":" + path; }
};

std::optional<TestServer> FindTestServer();

}  // namespace db::testing
