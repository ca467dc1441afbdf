#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ground/db/server_users.h"

namespace db {
class Database;
}

// The user accounts of the database server that holds the open database,
// reached as the logged-in user: the server decides what that user may see
// and change. An embedded database has none.
class IServerAccounts {
 public:
  virtual ~IServerAccounts() = default;

  virtual std::vector<db::ServerUser> List() = 0;
  virtual void Add(const db::ServerUser& user) = 0;
  virtual void Modify(const db::ServerUser& user) = 0;
  virtual void Delete(const std::string& userName) = 0;
};

// The accounts of the named server through its services, logged in as given.
std::unique_ptr<IServerAccounts> ServerAccountsOf(db::ServiceLogin login, std::string server);

// Makes the accounts service for a connection; nullptr when the connection
// has no server accounts (the embedded engine).
using TServerAccountsFactory = std::function<std::unique_ptr<IServerAccounts>(db::Database& connection)>;

// The accounts of the connection's server through the server's services,
// logged in with the connection's own user name and password; nullptr for an
// embedded database.
std::unique_ptr<IServerAccounts> ConnectionServerAccounts(db::Database& connection);
