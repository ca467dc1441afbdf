/*
 * Checks the life of a connection: creating, opening and dropping a database, setting parameters,
 * and what is left after a failure. Each test works on its own Database objects, with files in a
 * temporary folder where it needs them. Failed attempts have to throw EDatabaseError and leave the
 * object disconnected, ready for another try.
 */
#include "ground/db/database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ground/db/connection_loss.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"

namespace db {
namespace {

using testing::CreateTestDatabase;
using testing::TempFolder;
using testing::UseTestDatabase;

TEST(DatabaseTest, CreateAttachAndDrop) {
  TempFolder folder;
  const std::string path = folder.File("new.fdb");
  {
    // The creating object ends with this block, so what follows is seen by a new connection that
    // has only the file to go by.
    Database db;
    CreateTestDatabase(db, path);
    EXPECT_TRUE(db.Connected());
    db.ExecuteImmediate("create table T (N integer)");
    db.Disconnect();
    EXPECT_FALSE(db.Connected());
  }
  ASSERT_TRUE(std::filesystem::exists(path));

  Database db;
  UseTestDatabase(db, path);
  db.Connect();
  EXPECT_EQ(db.CurrentUser(), "SYSDBA");
  EXPECT_EQ(db.GetOdsVersion().major, 12);

  Statement query(db,
                  "select RDB$CHARACTER_SET_NAME, MON$SQL_DIALECT, MON$PAGE_SIZE "
                  "from RDB$DATABASE cross join MON$DATABASE");
  query.Execute();
  // The engine pads this system column with blanks, so only the nine characters of "ISO8859_1" are
  // compared.
  EXPECT_EQ(query.Fields(0).AsString().substr(0, 9), "ISO8859_1");
  EXPECT_EQ(query.Fields(1).AsInteger(), 3);
  EXPECT_EQ(query.Fields(2).AsInteger(), 4096);
  // The query is closed first, so that no cursor is open on the database when it is dropped.
  query.Close();

  db.DropDatabase();
  EXPECT_FALSE(db.Connected());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DatabaseTest, ParametersAreKnownByName) {
  Database db;
  // Names are matched without regard to case, and an unknown one is refused when it is set, not at
  // the connect.
  db.SetParam("USER_NAME", "clerk");
  EXPECT_EQ(db.Param("user_name"), "clerk");
  EXPECT_THROW(db.SetParam("colour", "blue"), EDatabaseError);
}

// Forced writes are the engine's default and stay so unless a connection
// turns them off; the database keeps the choice for later connections.
TEST(DatabaseTest, ForcedWritesAreKeptUntilAConnectionChangesThem) {
  TempFolder folder;
  const std::string path = folder.File("writes.fdb");
  // Opens the database, creating it on the first call, and returns the engine's own flag: 1 for
  // forced writes, 0 without. An empty setting leaves the parameter unset. Each call uses a new
  // connection, so a value can carry over only through the file.
  auto forcedWrites = [&](const std::string& setting) {
    Database db;
    UseTestDatabase(db, path);
    if (!setting.empty()) db.SetParam("force_write", setting);
    if (std::filesystem::exists(path)) {
      db.Connect();
    } else {
      db.CreateDatabase();
    }
    Statement query(db, "select MON$FORCED_WRITES from MON$DATABASE");
    query.Execute();
    return query.Fields(0).AsInteger();
  };
  // The order matters, as each call starts from what the one before left: 1 by default, 0 once
  // turned off, still 0 when nothing is asked, then 1 again.
  EXPECT_EQ(forcedWrites(""), 1) << "a new database waits for the disk";
  EXPECT_EQ(forcedWrites("0"), 0);
  EXPECT_EQ(forcedWrites(""), 0) << "kept in the database";
  EXPECT_EQ(forcedWrites("1"), 1);

  Database db;
  UseTestDatabase(db, path);
  // SetParam takes the word, and the connect is what refuses it; the object must not stay
  // connected with the setting unapplied.
  db.SetParam("force_write", "off");
  EXPECT_THROW(db.Connect(), EDatabaseError);
  EXPECT_FALSE(db.Connected());
}

TEST(DatabaseTest, ConnectFailuresCarryTheServerText) {
  TempFolder folder;
  Database db;
  UseTestDatabase(db, folder.File("missing.fdb"));
  try {
    db.Connect();
    FAIL() << "connected to a missing file";
  } catch (const EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("missing.fdb"), std::string::npos) << error.what();
    // A code other than zero shows that the error came from the engine and carries more than text.
    EXPECT_NE(error.GdsCode(), 0);
  }
  EXPECT_FALSE(db.Connected());

  // A folder that does not exist makes the creation fail too, on the object whose connect has just
  // failed.
  UseTestDatabase(db, folder.File("no/such/folder/x.fdb"));
  EXPECT_THROW(db.CreateDatabase(), EDatabaseError);
  EXPECT_FALSE(db.Connected());

  // The same object connects once it is given a good name.
  CreateTestDatabase(db, folder.File("good.fdb"));
  EXPECT_TRUE(db.Connected());
}

// A server that does not answer (nothing listens on port 1): the open and
// the creation say so naming it, and the connection never made is not lost.
TEST(DatabaseTest, AServerThatDoesNotAnswerIsSaidByNameAndNoConnectionIsLost) {
  for (const bool create : {false, true}) {
    SCOPED_TRACE(create ? "create" : "open");
    Database db;
    db.SetDatabaseName("127.0.0.1/1:/nowhere/tax.fdb");
    db.SetParam("user_name", "SYSDBA");
    db.SetParam("password", "unused");
    try {
      create ? db.CreateDatabase() : db.Connect();
      FAIL() << "reached";
    } catch (const EDatabaseError& error) {
      EXPECT_TRUE(error.IsServerNotReached());
      EXPECT_TRUE(error.IsNetworkError()) << "the engine's codes are kept";
      // rfind from position 0 can match only at the start, so this checks how the message begins;
      // the engine's own text may follow.
      EXPECT_EQ(std::string(error.what()).rfind("The database server 127.0.0.1/1 cannot be reached: ", 0), 0u)
          << error.what();
      EXPECT_NE(std::string(error.what()).find(create ? "Nothing was made." : "Nothing was opened."),
                std::string::npos);
    }
    EXPECT_FALSE(db.Connected());
    // The error counts as a network error, yet there was no connection to lose, so code that
    // reacts to a lost one must not be set off.
    EXPECT_FALSE(ConnectionLost(db));
  }
}

}  // namespace
}  // namespace db
