/*
 * Checks that binding values to statement parameters stores exactly what the SQL literal functions
 * would store. Row 1 is written as literal text and row 2 through parameters, both from the same
 * C++ values, and the two are read back and compared column by column as strings. The inputs are
 * chosen so that cutting, quoting or rounding that differs between the two ways would show.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/dictionary/sql_literals.h"
#include "data/storage/table_access/bound_sql_values.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"

namespace {

using BoundSqlValuesTest = db::testing::DatabaseTest;

// A row written through bound values equals its twin written through the
// literals the domain renderers make: a text cut to its width, quotes kept, a
// date without its time, a date-time to the second, a number to 15 digits.
TEST_F(BoundSqlValuesTest, ABoundRowEqualsTheRowItsLiteralsWrite) {
  db::Statement(Db()).ExecuteText(
      "create table T (N integer, K varchar(5), M blob sub_type text, I bigint, A numeric(18,4), "
      "F double precision, D date, S timestamp)");
  // Firebird needs the new table committed before statements can use it.
  Db().DefaultTransaction().Commit();

  const std::string text = "O'Brien & Sons";
  const std::string memo = "two\r\nlines 'quoted'";
  const int64_t whole = -2147483647;
  const Currency money = Currency::FromUnits(-12345678);
  const double number = 1.0 / 3;
  // The time is 13:14:15.6789, so the date column has a time to drop and the timestamp a fraction
  // of a second.
  const TDateTime moment = EncodeDate(2025, 2, 10) + (13 * 3600 + 14 * 60 + 15.6789) / 86400.0;

  Db().DefaultTransaction().Start();
  db::Statement(Db()).ExecuteText("insert into T values (1, " + QuotedSqlText(text, 5) + ", " + QuotedSqlMemo(memo) +
                                  ", " + IntegerSqlLiteral(whole) + ", " + CurrencySqlLiteral(money) + ", " +
                                  NumberSqlLiteral(number) + ", " + DateSqlLiteral(moment) + ", " +
                                  DateTimeSqlLiteral(moment) + ")");
  db::Statement insert(Db(), "insert into T values (2, ?, ?, ?, ?, ?, ?, ?)");
  // N is the literal 2 in the statement, so parameter 0 is column K, and each later index is
  // likewise one less than its column's position in the table.
  BindSqlText(insert.Params(0), text, 5);
  BindSqlMemo(insert.Params(1), memo);
  BindSqlInteger(insert.Params(2), whole);
  BindSqlCurrency(insert.Params(3), money);
  BindSqlNumber(insert.Params(4), number);
  BindSqlDate(insert.Params(5), moment);
  BindSqlDateTime(insert.Params(6), moment);
  insert.Execute();
  insert.Close();
  Db().DefaultTransaction().Commit();

  db::Statement rows(Db(), "select K, M, I, A, F, D, S from T order by N");
  rows.Execute();
  std::string literalRow[7];
  // Row 1 is copied out first, because Next replaces the current fields with those of row 2.
  for (size_t i = 0; i < 7; ++i) literalRow[i] = rows.Fields(i).AsString();
  ASSERT_TRUE(rows.Next());
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(rows.Fields(i).AsString(), literalRow[i]) << "column " << i;
  // Equal rows could both be wrong, so one value is checked outright: five characters, with the
  // apostrophe counted once.
  EXPECT_EQ(literalRow[0], "O'Bri");
  rows.Close();
}

}  // namespace
