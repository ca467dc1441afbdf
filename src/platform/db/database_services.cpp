/*
 * Backs up, restores, shuts down and brings online Firebird databases, and maintains users,
 * through Firebird's service manager. A call on a database splits its name into server and path,
 * attaches a ServiceSession, starts a request and then queries the service until it ends, so the
 * caller is blocked for the whole job. Stream backups and restores carry their data through the
 * service's output and input. User calls have a second route: with no server named and a security
 * database in the login, they run SQL on that database instead.
 */
#include "platform/db/database_services.h"

#include <ibase.h>

#include <istream>
#include <ostream>

#include "platform/db/database.h"
#include "platform/db/database_error.h"
#include "platform/db/detail/firebird_api.h"
#include "platform/db/statement.h"

namespace db {

namespace {

using detail::ParameterBlock;
using detail::Status;

// Numbers in service answers are stored low byte first on every platform: the bytes 0x34 0x12 read
// as 0x1234, which is 4660.
int ReadInt16(const unsigned char* p) {
  return isc_portable_integer(p, 2);
}
int ReadInt32(const unsigned char* p) {
  return isc_portable_integer(p, 4);
}

// One attachment to a service manager, detached when it goes.
class ServiceSession {
 public:
  ServiceSession(const ServiceLogin& login, const std::string& server) {
    ParameterBlock spb(Firebird::IXpbBuilder::SPB_ATTACH);
    spb.String(isc_spb_user_name, login.user);
    if (!login.password.empty()) spb.String(isc_spb_password, login.password);
    // An empty server means the local service manager; "host" gives "host:service_mgr".
    std::string manager = server.empty() ? "service_mgr" : server + ":service_mgr";
    service_ = detail::Provider()->attachServiceManager(status_.get(), manager.c_str(), spb.Length(), spb.Buffer());
    status_.Check();
  }

  ~ServiceSession() {
    if (!service_) return;
    // A separate status, so a failed detach is handled here and does not throw out of the
    // destructor.
    Status status;
    service_->detach(status.get());
    // A successful detach also gives up the interface; only after a failed one is there still a
    // reference to release.
    if (status.Failed()) service_->release();
  }

  // A copy would detach the same attachment a second time.
  ServiceSession(const ServiceSession&) = delete;
  ServiceSession& operator=(const ServiceSession&) = delete;

  // Returns once the service is running, not when it is finished; callers go on to query it until
  // it has no more to say.
  void Start(ParameterBlock& request) {
    service_->start(status_.get(), request.Length(), request.Buffer());
    status_.Check();
  }

  // Asks for `items` (sending `send` first) and answers the response buffer.
  std::vector<unsigned char> Query(std::initializer_list<unsigned char> items,
                                   const std::vector<unsigned char>& send = {}) {
    std::vector<unsigned char> wanted(items);
    std::vector<unsigned char> buffer(32 * 1024);  // the engine takes at most 65535
    service_->query(status_.get(), static_cast<unsigned>(send.size()), send.empty() ? nullptr : send.data(),
                    static_cast<unsigned>(wanted.size()), wanted.data(), static_cast<unsigned>(buffer.size()),
                    buffer.data());
    status_.Check();
    return buffer;
  }
  std::vector<unsigned char> Query(unsigned char item) { return Query({item}); }

  // Copies the service's standard output (a backup to "stdout") to `out`.
  void ReadOutput(std::ostream& out) {
    for (;;) {
      // The answer is one item byte, a two-byte length and then the data, which therefore begins
      // at byte 3.
      std::vector<unsigned char> buffer = Query(isc_info_svc_to_eof);
      if (buffer[0] != isc_info_svc_to_eof) return;
      int length = ReadInt16(&buffer[1]);
      out.write(reinterpret_cast<const char*>(&buffer[3]), length);
      // With length 0 the next item sits at byte 3. An empty piece ends the output unless that
      // item says the answer was truncated, in which case the loop asks again.
      if (length == 0 && buffer[3] != isc_info_truncated) return;
    }
  }

  // Feeds the service's standard input (a restore from "stdin") from `in`
  // as the service asks for it, until it ends.
  void WriteInput(std::istream& in) {
    std::vector<unsigned char> send;
    for (;;) {
      // Each round delivers the chunk read in the round before and asks, in the same call, how
      // much more the service wants.
      std::vector<unsigned char> buffer = Query({isc_info_svc_stdin, isc_info_svc_line}, send);
      send.clear();
      int wanted = 0;
      bool output = false;
      // Walks the items of one answer. The stdin item is followed by a four-byte count, the line
      // item by a two-byte length and its text, so p must move by exactly those sizes to land on
      // the next item.
      for (size_t p = 0; p < buffer.size() && buffer[p] != isc_info_end;) {
        unsigned char item = buffer[p++];
        if (item == isc_info_svc_stdin) {
          wanted = ReadInt32(&buffer[p]);
          p += 4;
        } else if (item == isc_info_svc_line) {
          int length = ReadInt16(&buffer[p]);
          // The text itself is dropped; it only shows that the service is still at work.
          output = output || length > 0;
          p += 2 + static_cast<size_t>(length);
        } else {
          // A truncated answer or a timeout also counts as activity, so the loop keeps asking. Any
          // other item has no known size here and ends the walk.
          output = output || item == isc_info_truncated || item == isc_info_svc_timeout;
          if (item != isc_info_truncated && item != isc_info_svc_timeout) break;
        }
      }
      if (wanted > 0) {
        // At most 32000 bytes go out per round, which keeps the length within its two bytes. If
        // 100000 are wanted, 32000 are sent and the next answer tells what is still needed.
        std::vector<char> chunk(static_cast<size_t>(std::min(wanted, 32000)));
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // Fewer than requested at the end of the stream, then 0. The empty chunk is sent as well,
        // as that is how the service learns that the input has ended.
        size_t got = static_cast<size_t>(in.gcount());
        // The length goes low byte first: 32000 is 0x7D00, sent as 0x00 0x7D.
        send = {isc_info_svc_line, static_cast<unsigned char>(got & 0xff), static_cast<unsigned char>(got >> 8)};
        send.insert(send.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        continue;
      }
      // Nothing wanted and nothing reported means the service is done.
      if (!output) return;
    }
  }

  // Reads the service's output line by line until it ends; this is also how
  // a caller waits for the service to finish and learns of its failure.
  void ReadLines(const ServiceOutput& output) {
    for (;;) {
      std::vector<unsigned char> buffer = Query(isc_info_svc_line);
      if (buffer[0] != isc_info_svc_line) return;
      int length = ReadInt16(&buffer[1]);
      // An empty line marks the end of the output.
      if (length == 0) return;
      // Without a callback the lines are still read, since the reading is what waits for the
      // service.
      if (output) output(std::string(reinterpret_cast<const char*>(&buffer[3]), static_cast<size_t>(length)));
    }
  }

 private:
  Status status_;
  Firebird::IService* service_ = nullptr;
};

// Empty texts are left out of the request, so a modify does not send them as new values. The admin
// flag goes out every time as 1 or 0, so a caller changing only a name must still fill it in
// correctly.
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
  if (buffer[0] != isc_info_svc_get_users) return false;
  // The length counts the bytes after the three-byte head: a length of 40 puts the fields at
  // offsets 3 to 42 and makes end 43.
  size_t end = 3 + static_cast<size_t>(ReadInt16(&buffer[1]));
  if (end == 3) return false;
  for (size_t p = 3; p < end && p < buffer.size();) {
    unsigned char tag = buffer[p++];
    // Reads a two-byte length and the text behind it, and moves p past both: a text of 5
    // characters advances p by 7.
    auto text = [&] {
      size_t length = static_cast<size_t>(ReadInt16(&buffer[p]));
      std::string value(reinterpret_cast<const char*>(&buffer[p + 2]), length);
      p += 2 + length;
      return value;
    };
    switch (tag) {
      case isc_spb_sec_username:
        // The user name opens a new entry and the tags after it fill the last entry, so it has to
        // come before the other fields of its user.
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
      // The ids are not kept, but their four bytes must be skipped to reach the next tag.
      case isc_spb_sec_userid:
      case isc_spb_sec_groupid:
        p += 4;
        break;
      default:
        // The size of an unknown item is not known, so the rest of the list could not be read
        // correctly.
        throw EDatabaseError("Unexpected item in the server's user list");
    }
  }
  return true;
}

// A user name as it may appear in SQL: a plain identifier.
const std::string& CheckedUserName(const std::string& name) {
  // One to 31 characters, a letter first, then letters, digits, "_" or "$": "CLERK_2" passes,
  // "2CLERK" and "A-B" are refused. The name is put into the statement without quotes, so it must
  // not hold anything that SQL would read as more than a name.
  bool valid = !name.empty() && name.size() <= 31;
  for (size_t i = 0; i < name.size() && valid; ++i) {
    char c = name[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    valid = letter || (i > 0 && ((c >= '0' && c <= '9') || c == '_' || c == '$'));
  }
  if (!valid) throw EDatabaseError("Invalid user name \"" + name + "\"");
  return name;
}

// Makes an SQL string literal by doubling each quote inside: O'Hare becomes 'O''Hare'.
std::string Quoted(const std::string& text) {
  std::string result = "'";
  for (char c : text) {
    result += c;
    if (c == '\'') result += c;
  }
  return result + "'";
}

// Builds the tail shared by create and alter. An empty password is left out, but the three name
// parts are written even when empty, so an alter sets them to ''. The admin role is granted or
// revoked each time.
std::string UserClauses(const ServerUser& user) {
  std::string sql;
  if (!user.password.empty()) sql += " password " + Quoted(user.password);
  sql += " firstname " + Quoted(user.firstName) + " middlename " + Quoted(user.middleName) + " lastname " +
         Quoted(user.lastName);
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
    // Applies to this connection alone, and has to be set before Connect to have an effect.
    db_.SetParam("config", "SecurityDatabase = " + login.securityDatabase);
    db_.Connect();
  }
  Database& Db() { return db_; }

 private:
  Database db_;
};

}  // namespace

// A leading slash marks a plain path, which is kept whole even if a colon follows: "/data/a:b.fdb"
// has no server. Otherwise the first colon divides, so "host:/data/tax.fdb" goes to "host".
DatabaseLocation SplitDatabaseName(const std::string& databaseName) {
  size_t colon = databaseName.find(':');
  if (colon == std::string::npos || colon == 0 || databaseName[0] == '/') return {"", databaseName};
  return {databaseName.substr(0, colon), databaseName.substr(colon + 1)};
}

// Both conditions count: a named server is asked through its service manager even when the login
// holds a security database.
bool DatabaseServices::UsesSecurityDatabase(const std::string& server) const {
  return server.empty() && !login_.securityDatabase.empty();
}

// Does nothing when no trace callback is set.
void DatabaseServices::Trace(const std::string& text) const {
  if (trace_) trace_(TraceFlag::Service, text);
}

void DatabaseServices::Backup(const std::string& database, const std::string& backupFile,
                              const ServiceOutput& verbose) {
  DatabaseLocation location = SplitDatabaseName(database);
  Trace("Backup " + database + " to " + backupFile);
  ServiceSession session(login_, location.server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_backup);
  request.String(isc_spb_dbname, location.path);
  // The service opens this file, so the path is one on the server's machine.
  request.String(isc_spb_bkp_file, backupFile);
  // Progress lines are requested only if someone takes them; ReadLines below runs either way to
  // wait for the end.
  if (verbose) request.Tag(isc_spb_verbose);
  session.Start(request);
  session.ReadLines(verbose);
}

void DatabaseServices::Restore(const std::string& backupFile, const std::string& database, bool replace,
                               const ServiceOutput& verbose, int pageSize) {
  DatabaseLocation location = SplitDatabaseName(database);
  Trace("Restore " + backupFile + " to " + database);
  ServiceSession session(login_, location.server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_restore);
  request.String(isc_spb_bkp_file, backupFile);
  request.String(isc_spb_dbname, location.path);
  // Replace overwrites an existing database; create makes the service refuse if the database is
  // already there.
  request.Int(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
  // Zero or less sends no page size and leaves the choice to the service.
  if (pageSize > 0) request.Int(isc_spb_res_page_size, pageSize);
  if (verbose) request.Tag(isc_spb_verbose);
  session.Start(request);
  session.ReadLines(verbose);
}

void DatabaseServices::Backup(const std::string& database, std::ostream& out) {
  DatabaseLocation location = SplitDatabaseName(database);
  Trace("Backup " + database + " to a stream");
  ServiceSession session(login_, location.server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_backup);
  request.String(isc_spb_dbname, location.path);
  // This name makes the service write the backup to its output, which ReadOutput copies. Progress
  // lines are not requested, as that output is the backup itself.
  request.String(isc_spb_bkp_file, "stdout");
  session.Start(request);
  session.ReadOutput(out);
}

void DatabaseServices::Restore(std::istream& in, const std::string& database, bool replace) {
  DatabaseLocation location = SplitDatabaseName(database);
  Trace("Restore a stream to " + database);
  ServiceSession session(login_, location.server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_restore);
  // The counterpart of "stdout": the service takes the backup from its input, so WriteInput must
  // feed it after the start.
  request.String(isc_spb_bkp_file, "stdin");
  request.String(isc_spb_dbname, location.path);
  request.Int(isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
  session.Start(request);
  session.WriteInput(in);
}

void DatabaseServices::Shutdown(const std::string& database, int timeoutSeconds, ShutdownMode mode) {
  DatabaseLocation location = SplitDatabaseName(database);
  Trace("Shutdown " + database);
  ServiceSession session(login_, location.server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_properties);
  request.String(isc_spb_dbname, location.path);
  request.Bytes(isc_spb_prp_shutdown_mode, "\x03", 1);  // isc_spb_prp_sm_full
  // The mode decides which tag carries the timeout; a request holds just one of the three.
  switch (mode) {
    case ShutdownMode::Forced:
      request.Int(isc_spb_prp_force_shutdown, timeoutSeconds);
      break;
    case ShutdownMode::DenyNewAttachments:
      request.Int(isc_spb_prp_attachments_shutdown, timeoutSeconds);
      break;
    case ShutdownMode::DenyNewTransactions:
      request.Int(isc_spb_prp_transactions_shutdown, timeoutSeconds);
      break;
  }
  session.Start(request);
  // An empty callback: the lines are dropped and the call returns when the service has finished.
  session.ReadLines({});
}

void DatabaseServices::BringOnline(const std::string& database) {
  DatabaseLocation location = SplitDatabaseName(database);
  Trace("Bring on line " + database);
  ServiceSession session(login_, location.server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_properties);
  request.String(isc_spb_dbname, location.path);
  // The value is a single zero byte, so its length is passed explicitly; taken as a C string it
  // would be empty.
  request.Bytes(isc_spb_prp_online_mode, "\x00", 1);  // isc_spb_prp_sm_normal
  session.Start(request);
  session.ReadLines({});
}

std::vector<ServerUser> DatabaseServices::ListUsers(const std::string& server) {
  Trace("List users");
  // This route reads the users with a query on the security database and never attaches to a
  // service manager.
  if (UsesSecurityDatabase(server)) {
    SecurityDatabase security(login_);
    Statement query(security.Db(),
                    "select SEC$USER_NAME, SEC$FIRST_NAME, SEC$MIDDLE_NAME, SEC$LAST_NAME, SEC$ADMIN from SEC$USERS");
    std::vector<ServerUser> users;
    for (query.Execute(); !query.Eof(); query.Next()) {
      ServerUser user;
      // The name may arrive padded with blanks, which are cut from the end: "CLERK   " becomes
      // "CLERK".
      user.userName = query.Fields(0).AsString();
      while (!user.userName.empty() && user.userName.back() == ' ') user.userName.pop_back();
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
  // The list may come in several answers. Each call appends its users, and the first answer
  // without any ends the loop.
  while (ParseUsers(session.Query(isc_info_svc_get_users), users)) {
  }
  return users;
}

void DatabaseServices::AddUser(const ServerUser& user, const std::string& server) {
  Trace("Add user " + user.userName);
  if (UsesSecurityDatabase(server)) {
    // The temporary connection lives to the end of this statement, long enough for the SQL to run.
    // CheckedUserName throws before anything is executed if the name is not a plain identifier.
    SecurityDatabase(login_).Db().ExecuteImmediate("create user " + CheckedUserName(user.userName) + UserClauses(user));
    return;
  }
  ServiceSession session(login_, server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_add_user);
  AddUserFields(request, user);
  session.Start(request);
  // Waits for the service, so a refused user is reported to this caller rather than lost.
  session.ReadLines({});
}

void DatabaseServices::ModifyUser(const ServerUser& user, const std::string& server) {
  Trace("Modify user " + user.userName);
  if (UsesSecurityDatabase(server)) {
    // Same clauses as for a new user, so names left empty in the argument are overwritten; only an
    // empty password stays out of the statement.
    SecurityDatabase(login_).Db().ExecuteImmediate("alter user " + CheckedUserName(user.userName) + UserClauses(user));
    return;
  }
  ServiceSession session(login_, server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_modify_user);
  // On this route empty names are not sent at all, unlike in the SQL above.
  AddUserFields(request, user);
  session.Start(request);
  session.ReadLines({});
}

void DatabaseServices::DeleteUser(const std::string& userName, const std::string& server) {
  Trace("Delete user " + userName);
  if (UsesSecurityDatabase(server)) {
    // The name is checked here too, because it becomes part of the statement text.
    SecurityDatabase(login_).Db().ExecuteImmediate("drop user " + CheckedUserName(userName));
    return;
  }
  ServiceSession session(login_, server);
  ParameterBlock request(Firebird::IXpbBuilder::SPB_START);
  request.Tag(isc_action_svc_delete_user);
  // The name is the only field a delete needs, and it travels as a request value, so the
  // identifier check of the SQL route does not apply.
  request.String(isc_spb_sec_username, userName);
  session.Start(request);
  session.ReadLines({});
}

}  // namespace db
