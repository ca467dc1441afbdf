// Who may change, with a client of his own, the metadata that decides what
// every user's program opens, restores and starts, on the test run's server
// as scripts/server-setup prepares it; and the administrator's road through
// the services, which writes with his own log-in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/server_users.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_server.h"
#include "support/foundation/services/metadata_fixture.h"

namespace {

// Prepares two accounts on the test server that differ in one privilege, plus the rows the guarded
// statements are aimed at. Tests then either try raw SQL through Writes, which keeps nothing, or
// go through the services and read the committed result back with AliasPath.
class MetadataWritersServerTest : public MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    Server = db::testing::FindTestServer();
    const char* metadata = std::getenv("TAX_TEST_SERVER_METADATA_PASSWORD");
    // GTEST_SKIP returns from SetUp, and gtest then leaves the test body out, so the bodies may
    // use Server without asking whether it is set.
    if (!Server || !metadata || !*metadata)
      GTEST_SKIP() << "no test server prepared by scripts/server-setup (scripts/test-server start)";
    MetadataPassword = metadata;
    MachineOptionsFile = std::make_unique<TMavrelIniFile>(ConfigFolder() + "mac.ini", "Mac");
    MachineOptionsFile->WriteString("QorMavrelMetadataServices", "MetadataPassword", MetadataPassword);
    // The process id keeps runs that share the server apart: process 4711 works with
    // MMD_LOOK_4711, MMD_ADMIN_4711 and MmdWriters4711. The account names are in capitals because
    // Firebird folds an unquoted name to capitals, as in the grant below.
    const std::string tag = std::to_string(getpid());
    LookOnly = "MMD_LOOK_" + tag;
    Administrator = "MMD_ADMIN_" + tag;
    Alias = "MmdWriters" + tag;
    db::ServerUsers accounts = Server->Accounts();
    for (const std::string& name : {LookOnly, Administrator}) {
      db::ServerUser user;
      user.userName = name;
      user.password = Password;
      accounts.Add(user, Server->host);
      // Listed only after Add has returned, so a failed SetUp leaves no name in Made for an
      // account it did not create.
      Made.push_back(name);
    }
    // This privilege is the one difference between the two accounts. Whatever Administrator may do
    // and LookOnly may not therefore hangs on it.
    AsServerAdministrator("grant create database to user " + Administrator);
    // Rows of this test for the changes to reach.
    AsServerAdministrator("insert into DB_ALIASES values ('vns', '" + Alias + "', '/srv/tax.fdb')");
    AsServerAdministrator("insert into DB_ARCHIVES values ('vns', '" + Alias +
                          "', '2025-01-02 03:04:05', '/srv/tax.fbk', 'x')");
    AsServerAdministrator("insert into APP_OPTIONS values ('vns', 'qv', '" + Alias + "', 'URL', 'https://x/')");
  }

  void TearDown() override {
    // The writer's log-in is set through a free function and would outlive the fixture, so it is
    // emptied before another test can write with it.
    mmd::SetMetadataWriterLogIn({});
    // The services' own administrator source comes back.
    InitMetadataServices();
    if (Server) {
      try {
        for (const char* table : {"DB_ALIASES", "DB_ARCHIVES"})
          AsServerAdministrator(std::string("delete from ") + table + " where ALIAS_NAME starting with '" + Alias +
                                "'");
        AsServerAdministrator("delete from APP_OPTIONS where OPT_SECTION = '" + Alias + "'");
        AsServerAdministrator("revoke create database from user " + Administrator);
      } catch (const std::exception&) {
        // Never made.
      }
      // Firebird accounts belong to the server and not to the metadata database, so they need
      // their own removal besides the rows.
      db::ServerUsers accounts = Server->Accounts();
      for (const std::string& name : Made) accounts.Delete(name, Server->host);
    }
    MachineOptionsFile.reset();
    MetadataTest::TearDown();
  }

  // Opens a new connection on each call and hands it to the caller. Work done on one such
  // connection shows on another only after its commit.
  std::unique_ptr<db::Database> Metadata(const std::string& user, const std::string& password) const {
    return Server->Connect(MetadataDatabaseFileName, user, password);
  }

  // The connection is a temporary that lives until the end of the full expression, so each
  // statement has a connection to itself.
  void AsServerAdministrator(const std::string& sql) const {
    Metadata(Server->login.user, Server->login.password)->ExecuteImmediate(sql);
  }

  // Whether the statement runs for the log-in; nothing it does is kept.
  bool Writes(const std::string& user, const std::string& password, const std::string& sql) const {
    auto database = Metadata(user, password);
    db::Transaction transaction(*database);
    // Started outside the try: a log-in that cannot connect, or a transaction that cannot start,
    // fails the test with its exception and is not mistaken for a refused statement.
    transaction.Start();
    bool ran = true;
    try {
      // The statement lives inside the try block and so is gone before the rollback ends the
      // transaction it uses.
      db::Statement statement(*database, &transaction);
      statement.ExecuteText(sql);
    } catch (const db::EDatabaseError&) {
      // Any database error counts as "no", a misspelt column as much as a refusal. The
      // administrator's turn in the first test is the control: the same text has to run for him.
      ran = false;
    }
    // Undoing the work lets the next log-in run the same insert without meeting a stored key, and
    // the next statement find the row a delete has just taken.
    transaction.Rollback();
    return ran;
  }

  // Reads with the shared log-in over a connection of its own, so it sees committed rows only. A
  // missing alias gives an empty string, which the tests use as the sign that nothing was written
  // or that the row is gone.
  std::string AliasPath(const std::string& alias) const {
    auto database = Metadata(MetadataUserName, MetadataPassword);
    db::Transaction transaction(*database);
    transaction.Start();
    db::Statement query(*database, "select ALIAS_PATH from DB_ALIASES where ALIAS_NAME = :A", &transaction);
    query.ParamByName("A").SetString(alias);
    query.Execute();
    std::string path = query.Eof() ? "" : query.Fields(0).AsString();
    query.Close();
    transaction.Commit();
    return path;
  }

  std::optional<db::testing::TestServer> Server;
  std::string MetadataPassword;
  std::string LookOnly;
  std::string Administrator;
  // Start of the alias names in use here; the tests append "New" or "S" to it for rows that SetUp
  // did not make.
  std::string Alias;
  const std::string Password = "Mmd-pw-1";
  // Accounts that TearDown has to delete, in the order they were added.
  std::vector<std::string> Made;
};

TEST_F(MetadataWritersServerTest, OnlyTheServersAdministratorsChangeWhatOtherProgramsOpenRestoreOrStart) {
  // What decides where every program's databases, archives and updates are.
  const std::string mine = " where ALIAS_NAME = '" + Alias + "'";
  // Firebird fires a table's triggers for each row touched, so an update or delete that met no row
  // would run unasked and look permitted. The conditions therefore name the rows made in SetUp.
  // The insert into DB_ALIASES takes a new name, since a second row under a stored name could fail
  // for its key and not for the log-in.
  const std::string guarded[] = {
      "update DB_FOLDERS set UPDATES_FOLDER = '/home/look/updates/'",
      "update DB_FOLDERS set DEFAULT_ALIAS_FOLDER = '/home/look/'",
      "insert into DB_ALIASES values ('vns', '" + Alias + "New', '/home/look/x.fdb')",
      "update DB_ALIASES set ALIAS_PATH = '/home/look/x.fdb'" + mine,
      "delete from DB_ALIASES" + mine,
      "insert into DB_ARCHIVES values ('vns', '" + Alias + "', current_timestamp, '/home/look/x.fbk', 'x')",
      "update DB_ARCHIVES set ARCHIVE_PATH = '/home/look/x.fbk'" + mine,
      "delete from DB_ARCHIVES" + mine,
      "insert into APP_OPTIONS values ('vns', 'qv', '" + Alias + "', 'Other', 'x')",
      "update APP_OPTIONS set OPT_VALUE = 'http://look/' where OPT_SECTION = '" + Alias + "'",
      "delete from APP_OPTIONS where OPT_SECTION = '" + Alias + "'",
      "update OS_OPTIONS set COMMON_APPDATA_FOLDER = '/home/look/', FIREBIRD_SYSDBA_PASSWORD = 'x'",
      "insert into OS_OPTIONS (PATH_SEPARATOR) values (':')",
  };
  // A user's options: his own log-in writes his own, an administrator's anyone's.
  const auto options = [](const std::string& user) {
    // Only the third value, the user the option belongs to, varies; the checks below turn on
    // whether it matches the log-in that writes it.
    return "insert into USER_OPTIONS values ('vns', 'qv', '" + user + "', 'ReportEmail', 'HostServer', 'mail.look')";
  };
  // The last field is the expected answer for each guarded statement, so one loop covers both the
  // refusals and the permissions.
  struct LogIn {
    const char* who;
    std::string user;
    std::string password;
    bool administrator;
  };
  const LogIn logIns[] = {{"the shared metadata log-in", MetadataUserName, MetadataPassword, false},
                          {"a look-only user's own", LookOnly, Password, false},
                          {"an administrator's own", Administrator, Password, true}};
  for (const LogIn& logIn : logIns) {
    for (const std::string& sql : guarded)
      EXPECT_EQ(Writes(logIn.user, logIn.password, sql), logIn.administrator) << logIn.who << ": " << sql;
    // An option under the administrator's name: the look-only user is refused because the row is
    // not his, the shared log-in because it writes no user's options.
    EXPECT_EQ(Writes(logIn.user, logIn.password, options(Administrator)), logIn.administrator) << logIn.who;
    // An option under the look-only user's name passes for two reasons: he owns it, and the
    // administrator may write anyone's. Only the shared log-in is left out.
    EXPECT_EQ(Writes(logIn.user, logIn.password, options(LookOnly)), logIn.user != MetadataUserName) << logIn.who;
    // Reading stays open to all three, so the refusals above concern changes and not access to the
    // tables.
    EXPECT_TRUE(Writes(logIn.user, logIn.password, "select count(*) from DB_FOLDERS")) << logIn.who;
  }
  // Owning the row does not help the shared log-in: even an option under its own name is refused.
  EXPECT_FALSE(Writes(MetadataUserName, MetadataPassword, options("MAVREL_METADATA")));
  // Nor can the shared log-in give itself what it lacks, or drop the guard.
  for (const char* sql : {"grant insert on DB_FOLDERS to user MAVREL_METADATA", "drop trigger DB_FOLDERS_WRITER",
                          "alter trigger DB_FOLDERS_WRITER inactive"})
    EXPECT_FALSE(Writes(MetadataUserName, MetadataPassword, sql)) << sql;
}

TEST_F(MetadataWritersServerTest, TheServicesWriteAnAliasWithTheAdministratorsOwnLogIn) {
  // An alias of its own, which no one else writes.
  const std::string alias = Alias + "S";
  // A service object of this test's own, pointed at the test server.
  TQorDbAliasService aliases;
  aliases.SetSuite("vns");
  aliases.SetServerName(Server->host);

  // A user who is not the server's administrator is refused in the guard's words.
  mmd::SetMetadataWriterLogIn({LookOnly, Password, Server->host});
  try {
    aliases.UpdateAlias(alias, "/srv/look.fdb", true);
    ADD_FAILURE() << "a look-only user wrote an alias";
  } catch (const db::EDatabaseError& error) {
    // A wrong password or a missing table would raise the same exception class, so the text is
    // what shows that the guard itself refused.
    EXPECT_NE(std::string(error.what()).find("Only an administrator of the database server may change DB_ALIASES"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(AliasPath(alias), "");

  // His log-in on another server is not used here: the server's
  // administrator is asked for.
  int asked = 0;
  // The lambda holds the local counter by reference, so it must not be called once the test body
  // has ended. It answers with the server's own administrator and notes each time it is asked.
  mmd::SetMetadataAdministratorSource([&](const std::string& serverName) {
    ++asked;
    EXPECT_EQ(serverName, Server->host);
    return mmd::TMetadataWriterLogIn{Server->login.user, Server->login.password, serverName};
  });
  // The user is the one just refused; only the server name differs. That the write now succeeds
  // shows the services compare the server before they use the log-in.
  mmd::SetMetadataWriterLogIn({LookOnly, Password, "elsewhere"});
  aliases.UpdateAlias(alias, "/srv/first.fdb", true);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(AliasPath(alias), "/srv/first.fdb");

  // Now the log-in names this server, so it is used directly: the count of questions stays at 1
  // through the update and the delete.
  mmd::SetMetadataWriterLogIn({Administrator, Password, Server->host});
  aliases.UpdateAlias(alias, "/srv/tax.fdb", true);
  EXPECT_EQ(AliasPath(alias), "/srv/tax.fdb");
  aliases.DeleteAlias(alias, true);
  EXPECT_EQ(AliasPath(alias), "");
  EXPECT_EQ(asked, 1);

  // His own options go with his own log-in, whoever he is.
  mmd::SetMetadataWriterLogIn({LookOnly, Password, Server->host});
  {
    // The inner block ends the connection object's life before the stored row is counted from
    // another connection.
    TMetadataConnection connection(aliases);
    mmd::TStorage& storage = *mmd::Storage();
    storage.TUserOptions_All();
    mmd::TUserOption* option = storage.UserOptions().Add();
    option->SetOptSuite("vns");
    option->SetOptApp("qv");
    option->SetOptUser(LookOnly);
    option->SetOptSection(alias);
    option->SetOptIdent("Last");
    option->SetOptValue("x");
    storage.ApplyUserAndAppOptions();
  }
  // Still 1: a look-only user's own option is written without calling for an administrator, unlike
  // the alias at the start.
  EXPECT_EQ(asked, 1);
  // One condition serves both the count and the delete, so exactly the counted row is removed.
  const std::string where = " from USER_OPTIONS where OPT_SECTION = '" + alias + "' and OPT_USER = '" + LookOnly + "'";
  auto administrator = Metadata(Server->login.user, Server->login.password);
  {
    db::Transaction transaction(*administrator);
    transaction.Start();
    db::Statement count(*administrator, "select count(*)" + where, &transaction);
    count.Execute();
    EXPECT_EQ(count.Fields(0).AsInteger(), 1);
    count.Close();
    transaction.Commit();
  }
  // TearDown does not touch USER_OPTIONS, so the row has to go here.
  administrator->ExecuteImmediate("delete" + where);
}

}  // namespace
