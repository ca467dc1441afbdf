#pragma once

#include <functional>
#include <string>

namespace db {

// Who talks to the engine's service manager. A server checks the password;
// the embedded engine does not. `securityDatabase` chooses the user list that
// the embedded engine maintains (its own security database when empty).
// `role` is the SQL role the service's work in a database takes (a role the
// user was not given there counts as none).
struct ServiceLogin {
  std::string user = "SYSDBA";
  std::string password;
  std::string securityDatabase;
  std::string role;
};

// Receives each line of a service's verbose output as it comes.
using ServiceOutput = std::function<void(const std::string& line)>;

}  // namespace db
