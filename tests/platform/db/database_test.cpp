/*
 * Checks the life of a database connection: creating, attaching, dropping, naming parameters and
 * failing to connect. Each test that needs a file works in a temporary folder of its own, and
 * connection state is checked after each step that should change it.
 */
#include "platform/db/database.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/database_error.h"
#include "platform/db/statement.h"
#include "platform/db/testing/test_database.h"

namespace db {
namespace {

using testing::CreateTestDatabase;
using testing::TempFolder;
using testing::UseTestDatabase;

TEST(DatabaseTest, CreateAttachAndDrop) {
  TempFolder folder;
  const std::string path = folder.File("new.fdb");
  {
    // This object lives only inside the block, so the second one must attach to the finished file
    // from nothing.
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
  // The name comes back padded with blanks, so only its nine characters are compared.
  EXPECT_EQ(query.Fields(0).AsString().substr(0, 9), "ISO8859_1");
  EXPECT_EQ(query.Fields(1).AsInteger(), 3);
  EXPECT_EQ(query.Fields(2).AsInteger(), 4096);
  // The query is closed before the database it reads is dropped.
  query.Close();

  db.DropDatabase();
  EXPECT_FALSE(db.Connected());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DatabaseTest, ParametersAreKnownByName) {
  Database db;
  db.SetParam("USER_NAME", "clerk");
  // Names are found regardless of case, while an unknown one is refused.
  EXPECT_EQ(db.Param("user_name"), "clerk");
  EXPECT_THROW(db.SetParam("colour", "blue"), EDatabaseError);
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
    EXPECT_NE(error.GdsCode(), 0);
  }
  EXPECT_FALSE(db.Connected());

  // The parent folder does not exist, so creating the file must fail too.
  UseTestDatabase(db, folder.File("no/such/folder/x.fdb"));
  EXPECT_THROW(db.CreateDatabase(), EDatabaseError);
  EXPECT_FALSE(db.Connected());

  // The same object connects once it is given a good name.
  CreateTestDatabase(db, folder.File("good.fdb"));
  EXPECT_TRUE(db.Connected());
}

}  // namespace
}  // namespace db

