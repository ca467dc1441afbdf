/*
 * Reads named columns of an open query into plain values and compares them with what was stored.
 * The fixture makes a table T afresh for each test and fills it with three rows: ID 1 holds nulls,
 * ID 2 zeros and empty texts, ID 3 ordinary values. A test opens one of them through Row() and
 * hands the statement to the readers. Rows 1 and 2 belong together: a null must give the sentinel,
 * while a stored zero or empty text must not.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/dictionary/column_readers.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/null_values.h"

namespace {

class ColumnReaders : public db::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Db().ExecuteImmediate(
        "create table T (ID integer, NAME varchar(20), MEMO blob sub_type text, TAXYEAR integer, "
        "AMOUNT numeric(18,4), FACTOR double precision, STAMP timestamp)");
    Run("insert into T values (1, null, null, null, null, null, null)");
    // 1899-12-30 is day zero of TDateTime, so this stamp must read as exactly 0.0 and still differ
    // from NullDate.
    Run("insert into T values (2, '', '', 0, 0, 0, '1899-12-30 00:00:00')");
    Run("insert into T values (3, 'Ann''s', 'x', 2005, -12.5, 1.25, '2005-12-31 14:30:00')");
  }

  void Run(const std::string& sql) {
    db::Statement statement(Db(), sql);
    statement.Execute();
  }

  // The row of that ID, opened and positioned.
  std::unique_ptr<db::Statement> Row(int id) {
    // The statement goes back to the test as its owner, since the readers fetch from it after this
    // method has ended.
    auto query = std::make_unique<db::Statement>(Db(), "select * from T where ID = " + std::to_string(id));
    query->Execute();
    return query;
  }
};

TEST_F(ColumnReaders, NullColumnsGiveTheSentinels) {
  auto row = Row(1);
  // The starting text shows that a null column overwrites the target instead of leaving it alone.
  // Asking for "memo" in lower case shows that the case of a column name does not matter.
  std::string name = "unchanged", memo;
  QColToString(*row, "NAME", name);
  QColToString(*row, "memo", memo);
  EXPECT_EQ(name, NullString);
  EXPECT_EQ(memo, NullString);
  EXPECT_EQ(QColToInteger(*row, "TAXYEAR"), NullInteger);
  EXPECT_EQ(QColToCurrency(*row, "AMOUNT"), NullCurrency);
  EXPECT_TRUE(IsNullFloat(QColToFloat(*row, "FACTOR")));
  EXPECT_EQ(QColToDateTime(*row, "STAMP"), NullDate);
}

TEST_F(ColumnReaders, StoredZerosAndEmptyTextsStayThemselves) {
  auto row = Row(2);
  std::string name = "unchanged";
  QColToString(*row, "NAME", name);
  EXPECT_EQ(name, "");
  EXPECT_EQ(QColToInteger(*row, "TAXYEAR"), 0);
  EXPECT_EQ(QColToCurrency(*row, "AMOUNT"), Currency());
  EXPECT_EQ(QColToFloat(*row, "FACTOR"), 0.0);
  EXPECT_EQ(QColToDateTime(*row, "STAMP"), 0.0);
}

TEST_F(ColumnReaders, ValuesAreRead) {
  auto row = Row(3);
  std::string name, memo;
  QColToString(*row, "NAME", name);
  QColToString(*row, "MEMO", memo);
  EXPECT_EQ(name, "Ann's");
  EXPECT_EQ(memo, "x");
  EXPECT_EQ(QColToInteger(*row, "TAXYEAR"), 2005);
  // Both parts carry the sign and the second counts ten-thousandths: -12 and -5000 make -12.5.
  EXPECT_EQ(QColToCurrency(*row, "AMOUNT"), Currency::FromParts(-12, -5000));
  EXPECT_EQ(QColToFloat(*row, "FACTOR"), 1.25);
  EXPECT_EQ(QColToDateTime(*row, "STAMP"), EncodeDateTime(2005, 12, 31, 14, 30, 0, 0));
}

TEST_F(ColumnReaders, AnUnknownFieldIsAnError) {
  auto row = Row(3);
  // A misspelt name must throw. If it gave NullInteger, it could not be told from a column that is
  // null.
  EXPECT_THROW(QColToInteger(*row, "NOSUCHFIELD"), db::EDatabaseError);
}

}  // namespace
