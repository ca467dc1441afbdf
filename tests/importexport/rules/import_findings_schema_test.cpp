/*
 * Runs the stored procedures and views behind import findings and staged batches directly in SQL,
 * without the importer classes. One test uses two connections to show that findings belong to the
 * connection that wrote them; the other counts the staged rows of a batch and then clears them.
 */
#include <gtest/gtest.h>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/data/procedures/tax_roll_staging.h"
#include "support/schema/tax_schema.h"

namespace {

class ImportFindingsSchemaTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }

  // Reads the first field of the first row as a number, so it serves both a select and a procedure
  // that returns a count. It runs in the caller's transaction and therefore sees that
  // transaction's uncommitted changes.
  static int Count(db::Database& database, db::Transaction& transaction, const std::string& sql) {
    db::Statement query(database, sql, &transaction);
    query.Execute();
    const int count = query.Fields(0).AsInteger();
    query.Close();
    return count;
  }

  // Commits its own transaction, so the finding outlives the call and is there for the
  // transactions the test opens next.
  static void Finding(db::Database& database, const std::string& text) {
    db::Transaction transaction(database);
    db::Statement call(database, "execute procedure TAX_IMPORT.FINDING('12-000-000001', 'TSUM', 1, 100, :TEXT, '')",
                       &transaction);
    call.ParamByName("TEXT").SetString(text);
    call.Execute();
    call.Close();
    transaction.Commit();
  }
};

TEST_F(ImportFindingsSchemaTest, EachConnectionKeepsAndEmptiesOnlyItsOwnFindings) {
  db::Database other;
  db::testing::UseTestDatabase(other, DatabasePath());
  other.Connect();
  Finding(Db(), "mine");
  Finding(other, "theirs");

  // Both run a pre-flight check at once, each emptying the findings first.
  db::Transaction mine(Db());
  // With "nowait" a lock conflict raises an error at once instead of waiting. Both transactions
  // stay open across the two checks, so findings kept in shared rows would make the second check
  // fail.
  mine.SetParams({"concurrency", "nowait", "write"});
  db::Transaction theirs(other);
  theirs.SetParams({"concurrency", "nowait", "write"});
  db::Statement myCheck(Db(), "execute procedure IMP_MAN_PREFLIGHTCHECK(0, 'W24')", &mine);
  db::Statement theirCheck(other, "execute procedure IMP_MAN_PREFLIGHTCHECK(0, 'W24')", &theirs);
  EXPECT_EQ(Count(Db(), mine, "select count(*) from QV_IMPORT_ERRORS"), 1);
  myCheck.Execute();
  myCheck.Close();
  EXPECT_NO_THROW(theirCheck.Execute());
  theirCheck.Close();
  theirs.Rollback();
  mine.Rollback();

  // Both checks were rolled back, so the other connection has its finding again, and the total of
  // 1 shows that "mine" is not visible to it.
  db::Transaction reader(other);
  EXPECT_EQ(Count(other, reader, "select count(*) from QV_IMPORT_ERRORS where DESCRIPTION = 'theirs'"), 1);
  EXPECT_EQ(Count(other, reader, "select count(*) from QV_IMPORT_ERRORS"), 1);
  reader.Commit();
  other.Disconnect();
}

TEST_F(ImportFindingsSchemaTest, StagedRowCountsOfOneBatch) {
  Db().ExecuteImmediate(TaxRollStagingSql(1, 2, 1));
  Db().ExecuteImmediate(TaxRollStagingSql(2, 0, 1));
  db::Transaction transaction(Db());
  struct Case {
    int batch;
    const char* wanted;
    int count;
  };
  // Two parcels: two summaries, two names, four legal lines and two levy
  // lines. "R" counts what a load takes: the summaries, with which the other
  // lines load.
  const Case cases[] = {{1, "P", 2}, {1, "R", 2}, {2, "P", 0}, {2, "R", 0}, {3, "R", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Count(Db(), transaction,
                    "execute procedure IMP_CLEARBATCHDATA(" + std::to_string(c.batch) + ", '" + c.wanted + "')"),
              c.count)
        << c.batch << c.wanted;
  }
  // "N" removes the rows and returns how many there were: 2 summaries, 2 names, 4 legal lines and
  // 2 levy lines make 10. The "P" and "R" calls before it only count, or the 10 could not be
  // reached. The "R" after it finds nothing left.
  EXPECT_EQ(Count(Db(), transaction, "execute procedure IMP_CLEARBATCHDATA(1, 'N')"), 10);
  EXPECT_EQ(Count(Db(), transaction, "execute procedure IMP_CLEARBATCHDATA(1, 'R')"), 0);
  transaction.Rollback();
}

}  // namespace
