/*
 * Lists, adds, changes and deletes user accounts by one of two routes. UsesSecurityDatabase
 * chooses between SQL on a connection to the login's security database and a request to the
 * service manager. On the service route, a ParameterBlock carries the action tag first and then
 * the user's fields, and a ServiceSession starts it. Listing there collects answers until one
 * holds no users. Add and Modify share Save and differ only in the SQL command and the service
 * action they hand to it.
 */
#include "ground/db/server_users.h"

#include <ibase.h>

#include "ground/values/qor_strings_sql.h"
#include "ground/values/text_basics.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/detail/service_session.h"
#include "ground/db/detail/sql_identifier.h"
#include "ground/db/statement.h"

namespace db {

namespace {

using detail::ParameterBlock;
using detail::ReadInt16;
using detail::ReadInt32;
using detail::ServiceSession;

// An empty password or name is left out of the request, while the admin flag is sent in both
// states, so that a change can also take the role away.
void AddUserFields(ParameterBlock& request, const ServerUser& user) {
  request.String(isc_spb_sec_username, user.userName);
  if (!user.password.empty()) request.String(isc_spb_sec_password, user.password);
  if (!user.firstName.empty()) request.String(isc_spb_sec_firstname, user.firstName);
  if (!user.middleName.empty()) request.String(isc_spb_sec_middlename, user.middleName);
  if (!user.lastName.empty()) request.String(isc_spb_sec_lastname, user.lastName);
  request.Int(isc_spb_sec_admin, user.admin ? 1 : 0);
}

// Parses the users of an isc_info_svc_get_users answer into `users`;
// answers false when the answer held none.
bool ParseUsers(const std::vector<unsigned char>& buffer, std::vector<ServerUser>& users) {
  // The answer starts with one tag byte and a two-byte length, so the items begin at offset 3 and
  // end at 3 + length. A length of 0 means no users, which ends the loop in List.
  if (buffer[0] != isc_info_svc_get_users) return false;
  size_t end = 3 + static_cast<size_t>(ReadInt16(&buffer[1]));
  if (end == 3) return false;
  for (size_t p = 3; p < end && p < buffer.size();) {
    unsigned char tag = buffer[p++];
    // Reads a two-byte length and that many characters, then moves `p` past both: a name of 5
    // characters advances it by 7.
    auto text = [&] {
      size_t length = static_cast<size_t>(ReadInt16(&buffer[p]));
      std::string value(reinterpret_cast<const char*>(&buffer[p + 2]), length);
      p += 2 + length;
      return value;
    };
    switch (tag) {
      case isc_spb_sec_username:
        // The user name opens a new record, and the items after it fill the last record. The
        // answer therefore has to give each user's name before the other fields.
        users.push_back({});
        users.back().userName = text();
        break;
      case isc_spb_sec_firstname:
        users.back().firstName = text();
        break;
      case isc_spb_sec_middlename:
        users.back().middleName = text();
        break;
      case isc_spb_sec_lastname:
        users.back().lastName = text();
        break;
      case isc_spb_sec_admin:
        users.back().admin = ReadInt32(&buffer[p]) != 0;
        p += 4;
        break;
      case isc_spb_sec_userid:
      case isc_spb_sec_groupid:
        // The ids are not kept, but their four bytes have to be skipped to reach the next tag.
        p += 4;
        break;
      default:
        // The size of an unknown item is not known here, so the parser cannot step over it and
        // gives up.
        throw EDatabaseError("Unexpected item in the server's user list");
    }
  }
  return true;
}

// The longest user name the engine keeps.
constexpr size_t MaxUserName = 31;

// A user name as it may appear in SQL: a plain identifier.
const std::string& CheckedUserName(const std::string& name) {
  // The name is joined into the SQL text without quotes, so anything but a plain identifier is
  // refused before the statement is built.
  if (!detail::IsPlainIdentifier(name, MaxUserName)) throw EDatabaseError("Invalid user name \"" + name + "\"");
  return name;
}

// Builds the tail shared by "create user" and "alter user". The three names are written even when
// empty, so an alter overwrites the stored ones; the password appears only when given. Values go
// through ToSqlString because they become literals in the text.
std::string UserClauses(const ServerUser& user) {
  std::string sql;
  if (!user.password.empty()) sql += " password " + ToSqlString(user.password);
  sql += " firstname " + ToSqlString(user.firstName) + " middlename " + ToSqlString(user.middleName) + " lastname " +
         ToSqlString(user.lastName);
  sql += user.admin ? " grant admin role" : " revoke admin role";
  return sql;
}

// The embedded engine keeps the users of a chosen security database through
// SQL on a connection that names that database as its own user list.
class SecurityDatabase {
 public:
  explicit SecurityDatabase(const ServiceLogin& login) {
    db_.SetDatabaseName(login.securityDatabase);
    db_.SetParam("user_name", login.user);
    // Names the same database as the connection's own user list, so the user statements act on
    // that list.
    db_.SetParam("config", "SecurityDatabase = " + login.securityDatabase);
    db_.Connect();
  }
  Database& Db() { return db_; }

 private:
  Database db_;
};

}  // namespace

bool ServerUsers::UsesSecurityDatabase(const std::string& server) const {
  // A named server goes through its service manager even when the login names a security database.
  return server.empty() && !login_.securityDatabase.empty();
}

void ServerUsers::Trace(const std::string& text) const {
  if (trace_) trace_(TraceFlag::Service, text);
}

std::vector<ServerUser> ServerUsers::List(const std::string& server) {
  Trace("List users");
  if (UsesSecurityDatabase(server)) {
    // Declared before the query, so the connection outlives the statement that uses it.
    SecurityDatabase security(login_);
    Statement query(security.Db(),
                    "select SEC$USER_NAME, SEC$FIRST_NAME, SEC$MIDDLE_NAME, SEC$LAST_NAME, SEC$ADMIN from SEC$USERS");
    std::vector<ServerUser> users;
    for (query.Execute(); !query.Eof(); query.Next()) {
      ServerUser user;
      user.userName = Trim(query.Fields(0).AsString());  // CHAR padding
      user.firstName = query.Fields(1).AsString();
      user.middleName = query.Fields(2).AsString();
      user.lastName = query.Fields(3).AsString();
      user.admin = query.Fields(4).AsBoolean();
      users.push_back(std::move(user));
    }
    return users;
  }
  ServiceSession session(login_, server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_display_user_adm);
  session.Start(request);
  std::vector<ServerUser> users;
  // ParseUsers appends to `users`, so a list spread over several answers is gathered by asking
  // again until one comes back empty.
  while (ParseUsers(session.Query(isc_info_svc_get_users), users)) {
  }
  return users;
}

void ServerUsers::Add(const ServerUser& user, const std::string& server) {
  Trace("Add user " + user.userName);
  Save(user, server, "create user ", isc_action_svc_add_user);
}

void ServerUsers::Modify(const ServerUser& user, const std::string& server) {
  Trace("Modify user " + user.userName);
  Save(user, server, "alter user ", isc_action_svc_modify_user);
}

void ServerUsers::Save(const ServerUser& user, const std::string& server, const char* sqlCommand,
                       unsigned char serviceAction) {
  if (UsesSecurityDatabase(server)) {
    // The temporary SecurityDatabase lives until the end of the full expression, which keeps its
    // connection open while the statement runs.
    SecurityDatabase(login_).Db().ExecuteImmediate(sqlCommand + CheckedUserName(user.userName) + UserClauses(user));
    return;
  }
  ServiceSession session(login_, server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(serviceAction);
  AddUserFields(request, user);
  session.Start(request);
  session.ReadLines({});
}

void ServerUsers::Delete(const std::string& userName, const std::string& server) {
  Trace("Delete user " + userName);
  if (UsesSecurityDatabase(server)) {
    SecurityDatabase(login_).Db().ExecuteImmediate("drop user " + CheckedUserName(userName));
    return;
  }
  ServiceSession session(login_, server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_delete_user);
  // Deleting needs only the name, so AddUserFields is not used.
  request.String(isc_spb_sec_username, userName);
  session.Start(request);
  session.ReadLines({});
}

}  // namespace db
