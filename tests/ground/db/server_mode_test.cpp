/*
 * Runs the database layer over a connection to a real Firebird server: creating and reading a
 * database, a refused login, backup and restore, the user list and events between two connections.
 * The fixture looks for the server before each test and skips the test if there is none. Tests
 * that need a database create their own file in a temporary folder that the server can reach.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_events.h"
#include "ground/db/database_services.h"
#include "ground/db/event_dispatcher.h"
#include "ground/db/server_users.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/dispatch_until.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_server.h"

namespace db {
namespace {

// The same layer against a Firebird server on loopback instead of the embedded engine.
class ServerModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = testing::FindTestServer();
    // GTEST_SKIP returns from here and keeps the test body from running, so the tests may use
    // server_ and folder_ without checking them.
    if (!server_) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
    folder_ = std::make_unique<testing::TempFolder>();
    // The server process opens and creates the files itself, possibly as another user, so the
    // folder must be open to it.
    std::filesystem::permissions(folder_->Path(), std::filesystem::perms::all);
  }

  // Only sets the name and login; the caller must still call CreateDatabase or Connect on the
  // result. The password is a separate argument so that a test can pass a wrong one.
  std::unique_ptr<Database> Connect(const std::string& file, const std::string& password) {
    auto db = std::make_unique<Database>();
    db->SetDatabaseName(server_->DatabaseName(file));
    db->SetParam("user_name", server_->login.user);
    db->SetParam("password", password);
    return db;
  }

  std::optional<testing::TestServer> server_;
  std::unique_ptr<testing::TempFolder> folder_;
};

TEST_F(ServerModeTest, CreatesWritesAndReadsThroughTheServer) {
  const std::string file = folder_->Path() + "/server.fdb";
  auto db = Connect(file, server_->login.password);
  db->CreateDatabase();
  db->ExecuteImmediate("create table T (ID integer not null primary key, NAME varchar(20))");
  {
    Statement insert(*db, "insert into T values (:ID, :NAME)");
    insert.ParamByName("ID").SetInt32(1);
    insert.ParamByName("NAME").SetString("O'Brien");
    insert.Execute();
    // The statement was given no transaction of its own, so its insert belongs to the default one.
    db->DefaultTransaction().Commit();
  }
  Statement select(*db, "select NAME, current_user from T");
  select.Execute();
  EXPECT_EQ(select.Fields(0).AsString(), "O'Brien");
  // The test server's login must therefore be SYSDBA.
  EXPECT_EQ(select.Fields(1).AsString(), "SYSDBA");
  // The cursor is closed before the drop, which needs the database free of use.
  select.Close();
  db->DropDatabase();
}

TEST_F(ServerModeTest, RefusesAWrongPassword) {
  const std::string file = folder_->Path() + "/refused.fdb";
  auto creator = Connect(file, server_->login.password);
  creator->CreateDatabase();
  creator->Disconnect();
  auto intruder = Connect(file, server_->login.password + "x");
  EXPECT_THROW(intruder->Connect(), EDatabaseError);
}

TEST_F(ServerModeTest, BacksUpAndRestoresThroughTheServersServices) {
  const std::string file = folder_->Path() + "/source.fdb";
  const std::string copy = folder_->Path() + "/copy.fdb";
  const std::string backup = folder_->Path() + "/source.fbk";
  {
    auto db = Connect(file, server_->login.password);
    db->CreateDatabase();
    db->ExecuteImmediate("create table T (ID integer)");
    db->ExecuteImmediate("insert into T values (42)");
    // No commit is written out here; the 42 read from the copy at the end shows that the row was
    // committed by the time of the backup.
    db->Disconnect();
  }
  DatabaseServices services(server_->login);
  // The service runs in the server, so the backup file is a plain path on the server's machine,
  // while databases go through DatabaseName.
  services.Backup(server_->DatabaseName(file), backup);
  services.Restore(backup, server_->DatabaseName(copy), false);
  auto restored = Connect(copy, server_->login.password);
  restored->Connect();
  Statement select(*restored, "select ID from T");
  select.Execute();
  EXPECT_EQ(select.Fields(0).AsInteger(), 42);
}

TEST_F(ServerModeTest, KeepsTheServersUserList) {
  ServerUsers users(server_->login);
  const std::string host = server_->host;
  ServerUser clerk;
  clerk.userName = "TAX_TEST_CLERK";
  clerk.password = "Clerk-Pass-1";
  clerk.lastName = "Clerk";
  try {
    // A run that broke off may have left this user behind, and Add would then fail. An error here
    // normally means there was none to delete.
    users.Delete(clerk.userName, host);
  } catch (const EDatabaseError&) {
  }
  users.Add(clerk, host);
  auto listed = users.List(host);
  auto found =
      std::find_if(listed.begin(), listed.end(), [&](const ServerUser& u) { return u.userName == clerk.userName; });
  // Must be an ASSERT: going on with the end iterator would make the next line dereference it.
  ASSERT_NE(found, listed.end());
  EXPECT_EQ(found->lastName, "Clerk");
  users.Delete(clerk.userName, host);
  // The list is a copy taken at the time of the call, so it has to be fetched again; this also
  // invalidates found.
  listed = users.List(host);
  EXPECT_TRUE(
      std::none_of(listed.begin(), listed.end(), [&](const ServerUser& u) { return u.userName == clerk.userName; }));
}

// An event one workstation posts reaches another's listener through the server.
TEST_F(ServerModeTest, AnEventPostedOnOneConnectionReachesAnotherThroughTheServer) {
  const std::string file = folder_->Path() + "/events.fdb";
  auto owner = Connect(file, server_->login.password);
  owner->CreateDatabase();
  EventDispatcher dispatcher;
  // The listener is tied to this test's dispatcher, so the handler runs within DispatchUntil on
  // this thread and received needs no lock.
  Database listener(dispatcher);
  listener.SetDatabaseName(server_->DatabaseName(file));
  listener.SetParam("user_name", server_->login.user);
  listener.SetParam("password", server_->login.password);
  listener.Connect();
  int received = 0;
  DatabaseEvents events(listener);
  events.SetEvents({"sy_ath_rights_changed"});
  events.SetHandler([&](const std::string&, int count) { received += count; });
  events.Register();
  // Firebird delivers an event only when the posting transaction commits, so the wait below also
  // depends on this call having committed.
  owner->ExecuteImmediate("execute block as begin post_event 'sy_ath_rights_changed'; end");
  EXPECT_TRUE(testing::DispatchUntil(dispatcher, std::chrono::seconds(20), [&] { return received >= 1; }));
  // The listener lets go of the database first, since a database that another connection uses
  // cannot be dropped.
  events.Unregister();
  listener.Disconnect();
  owner->DropDatabase();
}

}  // namespace
}  // namespace db
