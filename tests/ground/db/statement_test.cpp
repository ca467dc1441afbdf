/*
 * Exercises Statement against a fresh PARCELS table: binding parameters by name, running one
 * prepared statement repeatedly, walking the rows, and the errors raised for unknown names and bad
 * SQL. Statements given no transaction share the connection's default one. Count reads through a
 * separate transaction, so it sees committed rows only.
 */
#include "ground/db/statement.h"

#include <gtest/gtest.h>

#include "ground/db/database_error.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"

namespace db {
namespace {

class StatementTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    // The base class must go first, as it provides the database that Db() returns.
    DatabaseTest::SetUp();
    Db().ExecuteImmediate("create table PARCELS (ID integer not null primary key, NBR varchar(20), OWNER varchar(40))");
  }

  // Counts committed rows without touching the default transaction. With rec_version the reader
  // takes the latest committed version of a row instead of being stopped by an uncommitted change.
  int Count() {
    Transaction reader(Db());
    reader.SetParams({"read_committed", "rec_version", "read"});
    Statement count(Db(), "select count(*) from PARCELS", &reader);
    count.Execute();
    return count.Fields(0).AsInteger();
  }
};

TEST_F(StatementTest, PreparedOnceExecutedManyWithNamedParameters) {
  Transaction& tx = Db().DefaultTransaction();
  Statement insert(Db(), "insert into PARCELS (ID, NBR, OWNER) values (:Id, :nbr, :OWNER)");
  for (int id = 1; id <= 3; ++id) {
    // Names match in any case: "ID" here finds ":Id" in the SQL, as "Nbr" finds ":nbr".
    insert.ParamByName("ID").SetInt32(id);
    insert.ParamByName("Nbr").SetString("12-" + std::to_string(id));
    if (id == 2) {
      insert.ParamByName("owner").Clear();
    } else {
      insert.ParamByName("owner").SetString("Owner " + std::to_string(id));
    }
    insert.Execute();
    EXPECT_EQ(insert.RowsAffected(), 1);
    EXPECT_TRUE(insert.Prepared());
  }
  insert.Close();
  tx.Commit();

  // A name used twice is one parameter; NULL compares as unknown.
  Statement select(Db(),
                   "select ID, NBR, OWNER from PARCELS where ID >= :low and (OWNER = :who or :who is null) "
                   "order by ID");
  select.ParamByName("LOW").SetInt32(1);
  // With who NULL, the comparison with OWNER is never true, but ":who is null" is, so all three
  // rows pass.
  select.ParamByName("who").Clear();
  // The SQL holds three markers but two distinct names, and one call sets both places of who.
  EXPECT_EQ(select.ParamCount(), 2u);
  std::vector<std::string> owners;
  std::vector<bool> nulls;
  for (select.Execute(); !select.Eof(); select.Next()) {
    owners.push_back(select.FieldByName("owner").AsString());
    nulls.push_back(select.FieldByName("OWNER").IsNull());
  }
  // A NULL owner reads as an empty string, so only IsNull can tell it from a real empty one.
  EXPECT_EQ(owners, (std::vector<std::string>{"Owner 1", "", "Owner 3"}));
  EXPECT_EQ(nulls, (std::vector<bool>{false, true, false}));

  // Runs again from the end of the previous result with no Close between; low keeps its value 1.
  select.ParamByName("who").SetString("Owner 3");
  select.Execute();
  ASSERT_FALSE(select.Eof());
  EXPECT_EQ(select.FieldByName("NBR").AsString(), "12-3");
  EXPECT_EQ(select.Fields(0).AsInteger(), 3);
  EXPECT_FALSE(select.Next());
  EXPECT_TRUE(select.Eof());
  EXPECT_EQ(select.FieldByName("ID").AsInteger(), 3) << "the last row stays readable at the end";
}

TEST_F(StatementTest, EmptyResultReadsAsNull) {
  Statement select(Db(), "select ID from PARCELS");
  select.Execute();
  EXPECT_TRUE(select.Eof());
  EXPECT_TRUE(select.Fields(0).IsNull());
  EXPECT_EQ(select.Fields(0).AsInteger(), 0);
}

TEST_F(StatementTest, UnknownNamesAreErrorsNamingThem) {
  Statement select(Db(), "select ID as PARCEL_ID from PARCELS where ID = :id");
  try {
    // Fails before the statement has ever been executed.
    select.ParamByName("NBR");
    FAIL();
  } catch (const EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("NBR"), std::string::npos);
  }
  select.ParamByName("id").SetInt32(1);
  select.Execute();
  // The table is empty, yet the columns can be looked up, by alias and in any case.
  EXPECT_NO_THROW(select.FieldByName("parcel_id"));
  try {
    select.FieldByName("OWNER_NAME");
    FAIL();
  } catch (const EDatabaseError& error) {
    EXPECT_EQ(std::string(error.what()), "Field \"OWNER_NAME\" not found");
  }
}

TEST_F(StatementTest, BadStatementsRaiseTheServerTextAndLeaveTheConnectionUsable) {
  Db().ExecuteImmediate("insert into PARCELS (ID, NBR) values (1, 'A')");
  struct Case {
    const char* sql;
    int sqlCode;
    const char* textPart;
  };
  for (Case c : {Case{"selec ID from PARCELS", -104, "Token unknown"}, Case{"select NOPE from PARCELS", -206, "NOPE"},
                 Case{"select * from NO_SUCH_TABLE", -204, "NO_SUCH_TABLE"},
                 Case{"insert into PARCELS (ID, NBR) values (1, 'B')", -803, "PRIMARY"},
                 Case{"insert into PARCELS (ID) values ('one')", -413, "conversion"}}) {
    // A new statement for each case, all on the same connection, so a failure that spoiled the
    // connection would show in the cases after it.
    Statement statement(Db(), c.sql);
    try {
      statement.Execute();
      // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
      ADD_FAILURE() << c.sql;
    } catch (const EDatabaseError& error) {
      EXPECT_EQ(error.SqlCode(), c.sqlCode) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.textPart), std::string::npos) << error.what();
      EXPECT_EQ(error.Sql(), c.sql);
      EXPECT_NE(error.GdsCode(), 0);
    }
  }
  // Only the first row is there: the duplicate key and the failed conversion left nothing behind.
  // As Count sees committed rows only, ExecuteImmediate must have committed that row.
  EXPECT_EQ(Count(), 1);
  Db().ExecuteImmediate("insert into PARCELS (ID, NBR) values (2, 'B')");
  EXPECT_EQ(Count(), 2);
}

}  // namespace
}  // namespace db
