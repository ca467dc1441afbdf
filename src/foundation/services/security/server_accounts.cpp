/*
 * Lists and changes a Firebird server's user accounts by passing each call to db::ServerUsers
 * together with a server name fixed at construction. The login can be given outright or taken from
 * an open connection.
 */
#include "foundation/services/security/server_accounts.h"

#include "ground/values/qor_strings_chars.h"
#include "ground/db/database.h"
#include "ground/db/database_location.h"

namespace {

class TFirebirdServerAccounts : public IServerAccounts {
 public:
  TFirebirdServerAccounts(db::ServiceLogin login, std::string server)
      : FUsers(std::move(login)), FServer(std::move(server)) {}

  std::vector<db::ServerUser> List() override { return FUsers.List(FServer); }
  void Add(const db::ServerUser& user) override { FUsers.Add(user, FServer); }
  void Modify(const db::ServerUser& user) override { FUsers.Modify(user, FServer); }
  void Delete(const std::string& userName) override { FUsers.Delete(userName, FServer); }

 private:
  // Holds the login for the object's whole life; another user or password needs a new object.
  db::ServerUsers FUsers;
  std::string FServer;
};

}  // namespace

std::unique_ptr<IServerAccounts> ServerAccountsOf(db::ServiceLogin login, std::string server) {
  return std::make_unique<TFirebirdServerAccounts>(std::move(login), std::move(server));
}

std::unique_ptr<IServerAccounts> ConnectionServerAccounts(db::Database& connection) {
  const db::DatabaseLocation location = db::SplitDatabaseName(connection.DatabaseName());
  // A database name without a server part means the embedded engine, so callers must test the
  // result for nullptr before using it.
  if (location.server.empty()) return nullptr;
  db::ServiceLogin login;
  login.user = LowerCase(connection.CurrentUser());
  login.password = connection.Param("password");
  return ServerAccountsOf(std::move(login), location.server);
}
