/*
 * Reads the test server's host and login from three environment variables; an unset variable
 * counts like an empty one, and a single missing value means no server is reported at all.
 */
#include "platform/db/testing/test_server.h"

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
  if (server.host.empty() || server.login.user.empty() || server.login.password.empty()) return std::nullopt;
  return server;
}

}  // namespace db::testing
