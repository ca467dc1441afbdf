/*
 * Runs backup, restore, shutdown and user management through the service classes against real
 * database files in a temporary folder, and checks the parsing of service answers and of database
 * names on fixed input. The fixture supplies a connected database, and results are mostly read
 * back through a second Database object, so that they come from the file rather than from the
 * first connection.
 */
#include "ground/db/database_services.h"

#include <ibase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/detail/service_session.h"
#include "ground/db/server_users.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/db_url.h"

namespace db {
namespace {

class DatabaseServicesTest : public testing::DatabaseTest {
 protected:
  // Ordered by ID so that the lists of an original and its restored copy can be compared element
  // by element.
  std::vector<std::string> Names(Database& db) {
    Statement query(db, "select NAME from CUSTOMERS order by ID");
    std::vector<std::string> names;
    for (query.Execute(); !query.Eof(); query.Next()) names.push_back(query.Fields(0).AsString());
    return names;
  }

  DatabaseServices services_{ServiceLogin{}};
};

// A busy engine answers a running service's query with no text and "data not
// ready": that is no end of the output (a backup's last lines were lost so).
TEST(ServiceOutputReplyTest, EmptyTextEndsTheOutputOnlyWithoutAFlagOfMoreToCome) {
  // The item is the one asked for in the query, the buffer is the answer to it, and the last two
  // fields are what the parser has to make of them.
  struct Case {
    unsigned char item;
    std::vector<unsigned char> buffer;
    std::string text;
    bool more;
  };
  const unsigned char line = isc_info_svc_line, eof = isc_info_svc_to_eof;
  // An answer is the item byte, a two-byte length with the low byte first, the text, perhaps a
  // flag, then isc_info_end. So line, 3, 0, 'a', 'b', 'c' gives "abc". A line with text means more
  // may follow even without a flag; an empty one with no flag is the end.
  for (const Case& c : {
           Case{line, {line, 3, 0, 'a', 'b', 'c', isc_info_end}, "abc", true},
           Case{line, {line, 0, 0, isc_info_data_not_ready, isc_info_end}, "", true},
           Case{line, {line, 0, 0, isc_info_svc_timeout, isc_info_end}, "", true},
           Case{line, {line, 0, 0, isc_info_end}, "", false},
           Case{line, {isc_info_end}, "", false},
           Case{eof, {eof, 2, 0, 'x', 'y', isc_info_truncated, isc_info_end}, "xy", true},
           Case{eof, {eof, 0, 0, isc_info_data_not_ready, isc_info_end}, "", true},
           Case{eof, {eof, 0, 0, isc_info_truncated, isc_info_end}, "", true},
           Case{eof, {eof, 0, 0, isc_info_end}, "", false},
       }) {
    std::vector<unsigned char> buffer = c.buffer;
    // Padded with zeros, so the buffer is longer than the answer in it, and the parser has to go
    // by the lengths and isc_info_end instead of the buffer's size.
    buffer.resize(64, 0);
    detail::ServiceOutputReply reply = detail::ParseServiceOutput(buffer, c.item);
    EXPECT_EQ(reply.text, c.text);
    EXPECT_EQ(reply.more, c.more) << "item " << int(c.item) << ", answer of " << c.buffer.size() << " bytes";
  }
}

TEST(DatabaseLocationTest, SplitsServerAndPath) {
  struct Case {
    const char* name;
    const char* server;
    const char* path;
  };
  // A colon marks a server only in some places: a name starting with a slash is a local path even
  // with a colon further on, and the one after a drive letter belongs to the path. In
  // "srv:/var/a:b/x.fdb" the first colon splits and the second stays in the path.
  for (Case c : {Case{"/var/data/tax.fdb", "", "/var/data/tax.fdb"}, Case{"tax.fdb", "", "tax.fdb"},
                 Case{"localhost:/var/data/tax.fdb", "localhost", "/var/data/tax.fdb"},
                 Case{"db1/3051:/data/x.fdb", "db1/3051", "/data/x.fdb"}, Case{"/var/a:b/x.fdb", "", "/var/a:b/x.fdb"},
                 Case{"/var/a@b/x.fdb", "", "/var/a@b/x.fdb"}, Case{"srv:/var/a:b/x.fdb", "srv", "/var/a:b/x.fdb"},
                 Case{"C:\\data\\tax.fdb", "", "C:\\data\\tax.fdb"}}) {
    SCOPED_TRACE(c.name);
    DatabaseLocation location = SplitDatabaseName(c.name);
    EXPECT_EQ(location.server, c.server);
    EXPECT_EQ(location.path, c.path);
    // The URL parser of the connection settings decides the same.
    int protocol = -1;
    std::string server, path;
    SplitIbUrl(c.name, protocol, server, path);
    EXPECT_EQ(server, c.server);
    EXPECT_EQ(protocol == IbProtocolLocal, location.server.empty());
  }
}

// The folder is really made, so a refusal cannot be put down to a missing directory. Opening and
// creating both have to fail with the same explanation.
TEST(DatabaseLocationTest, ALocalPathWithAColonIsRefusedWithoutReachingForAServer) {
  testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() + "/a:b");
  Database database;
  testing::UseTestDatabase(database, folder.Path() + "/a:b/x.fdb");
  for (int create = 0; create < 2; ++create) {
    try {
      if (create) {
        database.CreateDatabase();
      } else {
        database.Connect();
      }
      FAIL() << "no error";
    } catch (const EDatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find("takes for a server name"), std::string::npos) << error.what();
    }
  }
}

TEST_F(DatabaseServicesTest, BackupThenRestoreGivesTheSameRows) {
  Db().ExecuteImmediate("create table CUSTOMERS (ID integer, NAME varchar(30))");
  Db().ExecuteImmediate("insert into CUSTOMERS values (1, 'Ann')");
  // 0xF6 is ö in ISO 8859-1 and is not valid UTF-8 in this place, so the comparison after the
  // restore also shows that the bytes of the text come through unchanged.
  Db().ExecuteImmediate("insert into CUSTOMERS values (2, 'Bj\xF6rn')");
  const std::vector<std::string> before = Names(Db());

  const std::string backup = Folder().File("tax.fbk");
  std::vector<std::string> lines;
  services_.Backup(DatabasePath(), backup, [&](const std::string& line) { lines.push_back(line); });
  EXPECT_TRUE(std::filesystem::exists(backup));
  EXPECT_GT(lines.size(), 5u);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("CUSTOMERS") != std::string::npos; }));

  const std::string restored = Folder().File("restored.fdb");
  lines.clear();
  services_.Restore(backup, restored, false, [&](const std::string& line) { lines.push_back(line); });
  EXPECT_GT(lines.size(), 5u);
  Database copy;
  testing::UseTestDatabase(copy, restored);
  copy.Connect();
  EXPECT_EQ(Names(copy), before);
  // The copy is disconnected before its file is restored over below; an open connection would be a
  // reason of its own for those calls to fail.
  copy.Disconnect();

  // Restoring over an existing file needs `replace`.
  EXPECT_THROW(services_.Restore(backup, restored, false), EDatabaseError);
  services_.Restore(backup, restored, true);
  // A backup of a database that does not exist has to throw and not just end with no output.
  EXPECT_THROW(services_.Backup(Folder().File("missing.fdb"), Folder().File("x.fbk")), EDatabaseError);
}

TEST_F(DatabaseServicesTest, BackupAndRestoreThroughStreams) {
  Db().ExecuteImmediate("create table CUSTOMERS (ID integer, NAME varchar(30))");
  Db().ExecuteImmediate("insert into CUSTOMERS values (1, 'Ann')");
  // RDB$DATABASE has exactly one row, so this inserts one customer, whose name fills all 30
  // characters of the column.
  Db().ExecuteImmediate("insert into CUSTOMERS select 2, rpad('', 30, 'x') from RDB$DATABASE");
  std::stringstream backup;
  services_.Backup(DatabasePath(), backup);
  EXPECT_GT(backup.str().size(), 1000u);

  const std::string restored = Folder().File("from-stream.fdb");
  // No rewind is needed: a stringstream keeps separate read and write positions, and nothing has
  // been read from it yet.
  services_.Restore(backup, restored, false);
  Database copy;
  testing::UseTestDatabase(copy, restored);
  copy.Connect();
  EXPECT_EQ(Names(copy), Names(Db()));

  // Bytes that are no backup at all: the failure has to reach the caller as an exception although
  // the data comes from a stream.
  std::stringstream garbage(std::string(5000, 'g'));
  EXPECT_THROW(services_.Restore(garbage, Folder().File("garbage.fdb"), false), EDatabaseError);
}

TEST_F(DatabaseServicesTest, ShutdownRefusesConnectionsUntilBroughtOnLine) {
  Db().Disconnect();
  services_.Shutdown(DatabasePath(), 0);
  Database other;
  testing::UseTestDatabase(other, DatabasePath());
  // The refusal has to come from the shutdown: the same object connects below once the database is
  // on line again.
  EXPECT_THROW(other.Connect(), EDatabaseError);
  services_.BringOnline(DatabasePath());
  other.Connect();
  EXPECT_TRUE(other.Connected());
}

TEST_F(DatabaseServicesTest, RestoreReplacesADatabaseThatWasShutDown) {
  Db().ExecuteImmediate("create table CUSTOMERS (ID integer, NAME varchar(30))");
  Db().ExecuteImmediate("insert into CUSTOMERS values (1, 'Ann')");
  const std::string backup = Folder().File("tax.fbk");
  services_.Backup(DatabasePath(), backup);
  // Deleted after the backup was taken, so finding Ann at the end proves that the file was
  // replaced and not merely left as it was.
  Db().ExecuteImmediate("delete from CUSTOMERS");

  // The order of a restore over a database in use: shut it down, replace it,
  // bring it on line again.
  services_.Shutdown(DatabasePath(), 0);
  services_.Restore(backup, DatabasePath(), true);
  services_.BringOnline(DatabasePath());  // on line already: nothing to do
  Database reopened;
  testing::UseTestDatabase(reopened, DatabasePath());
  reopened.Connect();
  EXPECT_EQ(Names(reopened), std::vector<std::string>{"Ann"});
}

TEST_F(DatabaseServicesTest, ServerUsersAreListedAddedChangedAndDeleted) {
  // The embedded engine keeps this test's user list in a database of its own.
  const std::string security = Folder().File("security.fdb");
  {
    // Just the file is wanted: this object ends with the block, before the users are managed in
    // it.
    Database db;
    testing::CreateTestDatabase(db, security);
  }
  ServerUsers users(ServiceLogin{"SYSDBA", "", security});
  // Lists the users anew on each call, so every check sees the state after the last change. Gives
  // nullopt when the name is not there.
  auto find = [&](const std::string& name) -> std::optional<ServerUser> {
    for (const ServerUser& user : users.List()) {
      if (user.userName == name) return user;
    }
    return std::nullopt;
  };

  // The fields are user name, password, first, middle and last name, and admin. The apostrophe in
  // the last name checks that values are quoted on their way to the engine.
  users.Add({"CLERK1", "s3cret", "Mary", "", "O'Brien", false});
  std::optional<ServerUser> clerk = find("CLERK1");
  ASSERT_TRUE(clerk);
  EXPECT_EQ(clerk->firstName, "Mary");
  EXPECT_EQ(clerk->lastName, "O'Brien");
  EXPECT_FALSE(clerk->admin);
  // The password that was set is not given back in the list.
  EXPECT_TRUE(clerk->password.empty());
  // A user name that carries a second statement has to be refused as a name.
  EXPECT_THROW(users.Add({"X; drop user SYSDBA", "pw", "", "", "", false}), EDatabaseError);

  users.Modify({"CLERK1", "", "Mary", "J", "Jones", true});
  clerk = find("CLERK1");
  ASSERT_TRUE(clerk);
  EXPECT_EQ(clerk->middleName, "J");
  EXPECT_EQ(clerk->lastName, "Jones");
  EXPECT_TRUE(clerk->admin);

  // Adding a name that exists and deleting one that is gone are both errors, not silent successes.
  EXPECT_THROW(users.Add({"CLERK1", "other", "", "", "", false}), EDatabaseError);
  users.Delete("CLERK1");
  EXPECT_FALSE(find("CLERK1"));
  EXPECT_THROW(users.Delete("CLERK1"), EDatabaseError);
}

}  // namespace
}  // namespace db
