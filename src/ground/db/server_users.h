#pragma once

#include <string>
#include <vector>

#include "ground/db/service_login.h"
#include "ground/db/trace.h"

namespace db {

// One account of the server's user list.
struct ServerUser {
  std::string userName;
  std::string password;  // given to add or change it; never read back
  std::string firstName;
  std::string middleName;
  std::string lastName;
  bool admin = false;
};

// The user list of a server (`server` as in a database name: "host" or
// "host/port") or of the embedded engine (empty server). With the login's
// security database set, the embedded engine's list is kept through SQL on
// that database; otherwise through the service manager.
class ServerUsers {
 public:
  explicit ServerUsers(ServiceLogin login) : login_(std::move(login)) {}

  void SetTrace(TraceHook hook) { trace_ = std::move(hook); }

  std::vector<ServerUser> List(const std::string& server = {});
  void Add(const ServerUser& user, const std::string& server = {});
  // Changes names and the admin role; the password only when one is given.
  void Modify(const ServerUser& user, const std::string& server = {});
  void Delete(const std::string& userName, const std::string& server = {});

 private:
  void Trace(const std::string& text) const;
  bool UsesSecurityDatabase(const std::string& server) const;
  // Adds or changes a user: `sqlCommand` ("create user ") on a security
  // database, `serviceAction` through the service manager.
  void Save(const ServerUser& user, const std::string& server, const char* sqlCommand, unsigned char serviceAction);

  ServiceLogin login_;
  TraceHook trace_;
};

}  // namespace db
