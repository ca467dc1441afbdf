/*
 * Runs real Firebird queries through DbRowSource into report tables and checks what arrives. The
 * first test covers each supported column type with a value and a null, the second the packet
 * steps and the types that are refused, and the third a detail pipeline that queries the database
 * by its master's current row. Procedures and tables are made on the test database first, then a
 * Statement is wrapped in a source and the table filled from it.
 */
#include "platform/reportdb/db_row_source.h"

#include <gtest/gtest.h>

#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/null_values.h"
#include "platform/report/table.h"

namespace {

using report::ColumnType;
using report::Value;

class DbRowSourceTest : public db::testing::DatabaseTest {};

TEST_F(DbRowSourceTest, EveryTypeWithNulls) {
  // The procedure suspends twice, so it returns two rows: one with a value in every column, among
  // them the ends of the integer and money ranges, and one with nulls only.
  Db().ExecuteImmediate(
      "create procedure KINDS returns (C char(3), V varchar(25), S smallint, I integer, B bigint, "
      "M numeric(18,4), N numeric(9,2), D double precision, DT date, TS timestamp, TB blob sub_type text, "
      "BB blob sub_type binary, BO boolean) as begin "
      "C = 'ab'; V = 'Stra' || ascii_char(223) || 'e'; S = -7; I = 2147483647; B = 9223372036854775807; "
      "M = -922337203685477.5808; N = 1234567.89; D = 0.1; DT = '2024-03-05'; TS = '2024-03-05 14:07:09.1234'; "
      "TB = 'memo'; BB = x'00FF'; BO = true; suspend; "
      "C = null; V = null; S = null; I = null; B = null; M = null; N = null; D = null; DT = null; TS = null; "
      "TB = null; BB = null; BO = null; suspend; end");
  db::Statement q(Db(), "select * from KINDS");
  report::DbRowSource source(q);
  report::Table table;
  // Both rows fit into one packet of 10; the packet steps are tested below.
  ASSERT_EQ(table.fill(source, 10), report::FillResult::Completed);
  // Only strings carry a width. numeric(9,2) and numeric(18,4) both become Currency, and the two
  // kinds of blob stay apart as Memo and Blob.
  EXPECT_EQ(table.columns(), (std::vector<report::ColumnDef>{
                                 {"C", ColumnType::String, 3},
                                 {"V", ColumnType::String, 25},
                                 {"S", ColumnType::Integer, 0},
                                 {"I", ColumnType::Integer, 0},
                                 {"B", ColumnType::Int64, 0},
                                 {"M", ColumnType::Currency, 0},
                                 {"N", ColumnType::Currency, 0},
                                 {"D", ColumnType::Float, 0},
                                 {"DT", ColumnType::Date, 0},
                                 {"TS", ColumnType::DateTime, 0},
                                 {"TB", ColumnType::Memo, 0},
                                 {"BB", ColumnType::Blob, 0},
                                 {"BO", ColumnType::Boolean, 0},
                             }));
  ASSERT_EQ(table.size(), 2u);
  // char(3) comes padded, hence "ab ". The \xDF literal is split because a following "e" would be
  // read as another hex digit. The binary value needs its length given, as its first byte is zero.
  // The time of day is built in ten-thousandths of a second: 14:07:09 is 50829 seconds, so
  // 508290000 + 1234.
  std::vector<Value> first = {Value::Text("ab "),
                              Value::Text("Stra\xDF"
                                          "e"),
                              Value::Integer(-7),
                              Value::Integer(2147483647),
                              Value::Integer(INT64_MAX),
                              Value::Money(Currency::Min()),
                              Value::Money(Currency::Parse("1234567.89")),
                              Value::Float(0.1),
                              Value::Date(EncodeDate(2024, 3, 5)),
                              Value::Date(FromTenThousandthsOfSecond(ToTenThousandthsOfSecond(EncodeDate(2024, 3, 5)) +
                                                                     (14 * 3600 + 7 * 60 + 9) * 10000LL + 1234)),
                              Value::Text("memo"),
                              Value::Text(std::string("\0\xFF", 2)),
                              Value::Boolean(true)};
  // Row 0 is compared by value and row 1 must be null in the same column, so a null may not turn
  // into an empty text or a zero.
  for (size_t c = 0; c < first.size(); ++c) {
    EXPECT_EQ(table.value(0, c), first[c]) << table.columns()[c].name;
    EXPECT_TRUE(table.isNull(1, c)) << table.columns()[c].name;
  }
}

TEST_F(DbRowSourceTest, PacketsAndRefusedTypes) {
  Db().ExecuteImmediate(
      "create procedure COUNTER (N integer) returns (K integer) as begin K = 1; "
      "while (K <= N) do begin suspend; K = K + 1; end end");
  db::Statement q(Db(), "select K from COUNTER(:N)");
  // The parameter must have its value before the source runs the query; five makes the last packet
  // a short one.
  q.ParamByName("N").SetInt32(5);
  report::DbRowSource source(q);
  report::Table table;
  std::vector<size_t> steps;
  // The callback gets the number of rows read so far, not the size of the packet: with packets of
  // 2 and 5 rows it sees 2, 4 and 5. It returns true each time, and all rows arrive.
  table.fill(source, 2, [&](size_t n) {
    steps.push_back(n);
    return true;
  });
  EXPECT_EQ(steps, (std::vector<size_t>{2, 4, 5}));
  // The column is named K in the query and found as "k", so the lookup ignores case.
  EXPECT_EQ(table.value(4, "k"), Value::Integer(5));

  // Both types are turned away when the columns are asked for, so no row has to be read to find
  // out. Six decimals cannot be held exactly in money of four.
  struct Refusal {
    const char* sql;
    const char* message;
  } refusals[] = {
      {"select current_time as NOW_TIME from rdb$database",
       "Column \"NOW_TIME\" of TIME cannot be read into a report table"},
      {"select cast(1 as numeric(18,6)) as SIX from rdb$database",
       "Column \"SIX\" has 6 decimals; a report table holds money to 4 decimals"},
  };
  for (const Refusal& r : refusals) {
    db::Statement q2(Db(), r.sql);
    report::DbRowSource refused(q2);
    try {
      refused.columns();
      // Reached only when columns() did not throw; without it an accepted type would pass
      // unnoticed.
      ADD_FAILURE() << r.sql << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), r.message);
    }
  }
}

TEST_F(DbRowSourceTest, DetailQueryRunsOncePerDistinctMasterValue) {
  Db().ExecuteImmediate("create table DETAILS (PARCELNBR varchar(10), AMOUNT numeric(18,4))");
  Db().ExecuteImmediate("insert into DETAILS values ('A', 1.5)");
  Db().ExecuteImmediate("insert into DETAILS values ('A', 2.25)");
  Db().ExecuteImmediate("insert into DETAILS values ('B', 7)");
  report::Table parcels;
  parcels.defineColumns({{"ParcelNbr", ColumnType::String, 10}});
  for (const char* p : {"A", "B", "A", "C", "B"}) parcels.append().set(0, Value::Text(p)).post();
  report::PipelineSet set;
  report::Pipeline& master = set.add("ppDBParcels", "Parcels", &parcels);
  report::Pipeline& detail = set.add("ppDBDetails", "Details");
  // The parameter :ParcelNbr bears the name of the master's column, from which it takes its value.
  // The order by fixes which amount stands in which row for the last check.
  detail.linkByParameters(master, "select AMOUNT from DETAILS where PARCELNBR = :ParcelNbr order by AMOUNT",
                          report::DbQueryFactory(Db(), nullptr));
  set.startRun();
  std::vector<size_t> counts;
  // Only the master's table is moved here; the detail rows follow its current row.
  for (parcels.first(); !parcels.eof(); parcels.next()) counts.push_back(detail.rows().size());
  // Parcel C has no details and gives an empty set, not the rows of the parcel before it.
  EXPECT_EQ(counts, (std::vector<size_t>{2, 1, 2, 0, 1}));
  // Five master rows hold three distinct values. The second A and the second B are served from
  // rows already fetched, and the empty answer for C counts as a query too.
  EXPECT_EQ(detail.queriesRun(), 3u);
  // Back on A, whose amounts in order are 1.5 and 2.25, so row 1 holds 2.25.
  parcels.first();
  EXPECT_EQ(detail.table()->value(1, "AMOUNT"), Value::Money(Currency::Parse("2.25")));
}

}  // namespace
