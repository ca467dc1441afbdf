/*
 * Checks what a prepared select reports about its columns before any row is read. A table with one
 * column for each case is created in the test database, the query on it is prepared but not
 * executed, and the description of each field is compared with a list kept in column order.
 */
#include <gtest/gtest.h>

#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"

namespace db {
namespace {

class ColumnDescriptionTest : public testing::DatabaseTest {};

TEST_F(ColumnDescriptionTest, EachEngineTypeIsDescribed) {
  Db().ExecuteImmediate(
      "create table KINDS (C char(3), V varchar(25), S smallint, I integer, B bigint, M numeric(18,4), "
      "N numeric(9,2), F float, D double precision, DT date, T time, TS timestamp, TB blob sub_type text, "
      "BB blob sub_type binary, BO boolean)");
  Statement q(Db(), "select * from KINDS");
  q.Prepare();
  // Rows follow the columns of KINDS, so a column added there needs its row at the same position
  // here. A numeric comes back as an integer with a negative scale: numeric(18,4) is Int64 with
  // -4, numeric(9,2) is Int32 with -2.
  struct Expected {
    FieldType type;
    int scale;
    unsigned length;
    bool textBlob;
  } expected[] = {
      {FieldType::Text, 0, 3, false},   {FieldType::VarText, 0, 25, false}, {FieldType::Int16, 0, 0, false},
      {FieldType::Int32, 0, 0, false},  {FieldType::Int64, 0, 0, false},    {FieldType::Int64, -4, 0, false},
      {FieldType::Int32, -2, 0, false}, {FieldType::Float, 0, 0, false},    {FieldType::Double, 0, 0, false},
      {FieldType::Date, 0, 0, false},   {FieldType::Time, 0, 0, false},     {FieldType::Timestamp, 0, 0, false},
      {FieldType::Blob, 0, 0, true},    {FieldType::Blob, 0, 0, false},     {FieldType::Boolean, 0, 0, false},
  };
  // Fatal on purpose: the loop below indexes expected by field number and would run past its end
  // if the counts differed.
  ASSERT_EQ(q.FieldCount(), std::size(expected));
  for (size_t i = 0; i < q.FieldCount(); ++i) {
    ColumnDescription d = q.Fields(i).Describe();
    EXPECT_EQ(d.type, expected[i].type) << q.Fields(i).Name();
    EXPECT_EQ(d.scale, expected[i].scale) << q.Fields(i).Name();
    EXPECT_EQ(d.length, expected[i].length) << q.Fields(i).Name();
    EXPECT_EQ(d.textBlob, expected[i].textBlob) << q.Fields(i).Name();
  }
}

}  // namespace
}  // namespace db
