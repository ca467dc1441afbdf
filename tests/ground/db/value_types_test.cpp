// Every value type written through a parameter and read back from the
// engine, at the edges that matter to the system.

#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/null_values.h"

namespace db {
namespace {

// Every value goes into a row of its own in one wide table, and the columns not written stay null.
// ID is the primary key, so each test counts its ids up and never reuses one.
class ValueTypesTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    Db().ExecuteImmediate(
        "create table V (ID integer not null primary key, S varchar(40), I16 smallint, I32 integer, I64 bigint, "
        "M numeric(18,4), M2 numeric(15,2), F double precision, DT date, TS timestamp, B blob sub_type text, BB blob "
        "sub_type binary)");
  }

  // Writes one column of row id through a parameter bound by `bind`, then
  // reads the row back in a new statement.
  template <typename Bind>
  void Write(const char* column, int id, Bind bind) {
    // A column name can't be a parameter, so it is joined into the SQL text; callers pass fixed
    // names. No transaction is given, so the row is written in the default one, where ReadBack
    // finds it without a commit.
    Statement insert(Db(), std::string("insert into V (ID, ") + column + ") values (:id, :value)");
    insert.ParamByName("id").SetInt32(id);
    bind(insert.ParamByName("value"));
    insert.Execute();
    insert.Close();
  }

  // Executes a new select and passes its first field to `read`. The plain auto return type makes
  // the result a copy, which matters because the statement and its fields are gone once this
  // returns.
  template <typename Read>
  auto ReadBack(const char* column, int id, Read read) {
    Statement select(Db(), std::string("select ") + column + " from V where ID = :id");
    select.ParamByName("ID").SetInt32(id);
    select.Execute();
    EXPECT_FALSE(select.Eof());
    return read(select.Fields(0));
  }
};

TEST_F(ValueTypesTest, CurrencyIsExactInEveryScale) {
  // Limits and neighbours of limits: FromRaw(-1) is -0.0001, the smallest step below zero, and the
  // last value is -(2^63 - 1) ten-thousandths. A detour through double would lose digits at that
  // size.
  const Currency cases[] = {Currency::Min(),
                            Currency::Max(),
                            NullCurrency,
                            Currency(),
                            Currency::FromRaw(-1),
                            Currency::Parse("12345.6789"),
                            Currency::Parse("-922337203685477.5807")};
  int id = 0;
  for (Currency value : cases) {
    Write("M", ++id, [&](Param& p) { p.SetCurrency(value); });
    EXPECT_EQ(ReadBack("M", id, [](const Field& f) { return f.AsCurrency(); }), value) << value.ToString();
  }
  // NUMERIC(15,2): rounded half away from zero on the way in, exact on the way out.
  struct Scaled {
    const char* written;
    const char* read;
  };
  // The ties 12.345 and -12.345 both move away from zero, to 12.35 and -12.35. The last pair fills
  // all 15 digits of the column.
  for (Scaled c : {Scaled{"1.23", "1.23"}, Scaled{"12.345", "12.35"}, Scaled{"-12.345", "-12.35"},
                   Scaled{"9999999999999.99", "9999999999999.99"}}) {
    Write("M2", ++id, [&](Param& p) { p.SetCurrency(Currency::Parse(c.written)); });
    EXPECT_EQ(ReadBack("M2", id, [](const Field& f) { return f.AsCurrency(); }), Currency::Parse(c.read)) << c.written;
    EXPECT_EQ(ReadBack("M2", id, [](const Field& f) { return f.AsString(); }), c.read);
  }
  // Scaled values of other types and texts are converted by the engine.
  Write("M", ++id, [](Param& p) { p.SetScaled(-123456, -3); });
  EXPECT_EQ(ReadBack("M", id, [](const Field& f) { return f.AsCurrency(); }), Currency::Parse("-123.456"));
  Write("M", ++id, [](Param& p) { p.SetString("42.5"); });
  EXPECT_EQ(ReadBack("M", id, [](const Field& f) { return f.AsCurrency(); }), Currency::Parse("42.5"));
}

TEST_F(ValueTypesTest, DatesAndTimestampsKeepTenThousandthsOfSeconds) {
  // In a negative value the whole part counts days back but the fraction still counts forward
  // within the day, so -1.25 is 06:00 on the day before day zero, not 18:00 two days before.
  // 863999999 is one ten-thousandth of a second short of a full day.
  const TDateTime cases[] = {
      NullDate,
      0.0,                                                                                        // 1899-12-30
      -1.25,                                                                                      // 1899-12-29 06:00
      FromTenThousandthsOfSecond(ToTenThousandthsOfSecond(EncodeDate(2024, 2, 29)) + 863999999),  // 23:59:59.9999
      EncodeDateTime(9999, 12, 31, 12, 0, 0, 1),
      FromTenThousandthsOfSecond(12345),
  };
  int id = 0;
  for (TDateTime value : cases) {
    Write("TS", ++id, [&](Param& p) { p.SetDateTime(value); });
    TDateTime read = ReadBack("TS", id, [](const Field& f) { return f.AsDateTime(); });
    // Compared first in stored units, then as doubles: the value read must be the very same
    // double, not merely one that rounds to the same time.
    EXPECT_EQ(ToTenThousandthsOfSecond(read), ToTenThousandthsOfSecond(value)) << value;
    EXPECT_EQ(read, value);

    // Each pass uses two ids, so timestamps land in odd rows and dates in even ones. The checks on
    // rows 1 and 3 below rely on this and on the order of the cases: row 1 holds NullDate and row
    // 3 holds 0.0.
    Write("DT", ++id, [&](Param& p) { p.SetDateTime(value); });
    EXPECT_EQ(ReadBack("DT", id, [](const Field& f) { return f.AsDateTime(); }), DateOf(value)) << value;
  }
  // The time of day, 18:30, is dropped on the way into a DATE column.
  Write("DT", ++id, [](Param& p) { p.SetDate(EncodeDateTime(2023, 7, 4, 18, 30, 0, 0)); });
  EXPECT_EQ(ReadBack("DT", id, [](const Field& f) { return f.AsString(); }), "2023-07-04");
  Write("TS", ++id, [](Param& p) { p.SetDateTime(EncodeDateTime(2023, 7, 4, 18, 30, 5, 250)); });
  EXPECT_EQ(ReadBack("TS", id, [](const Field& f) { return f.AsString(); }), "2023-07-04 18:30:05.2500");
  EXPECT_EQ(ReadBack("TS", 1, [](const Field& f) { return f.AsString(); }), "0100-01-01 00:00:00.0000");
  EXPECT_EQ(ReadBack("TS", 3, [](const Field& f) { return f.AsString(); }), "1899-12-30 00:00:00.0000");
}

TEST_F(ValueTypesTest, IntegersDoublesAndTexts) {
  int id = 0;
  // Ids run on through the whole test: 1 to 3 for I16, 4 to 7 for I32, 8 to 10 for I64. Adding a
  // case to one of these lists shifts the rows that the range checks below read by number.
  for (int16_t value : {int16_t{-32768}, int16_t{0}, int16_t{32767}}) {
    Write("I16", ++id, [&](Param& p) { p.SetInt16(value); });
    EXPECT_EQ(ReadBack("I16", id, [](const Field& f) { return f.AsInt16(); }), value);
  }
  for (int32_t value : {std::numeric_limits<int32_t>::min(), NullInteger, 0, std::numeric_limits<int32_t>::max()}) {
    Write("I32", ++id, [&](Param& p) { p.SetInt32(value); });
    EXPECT_EQ(ReadBack("I32", id, [](const Field& f) { return f.AsInteger(); }), value);
  }
  for (int64_t value : {std::numeric_limits<int64_t>::min(), int64_t{0}, std::numeric_limits<int64_t>::max()}) {
    Write("I64", ++id, [&](Param& p) { p.SetInt64(value); });
    EXPECT_EQ(ReadBack("I64", id, [](const Field& f) { return f.AsInt64(); }), value);
  }
  // A value out of the smaller type's range is an error, not a wrap-around.
  EXPECT_THROW(ReadBack("I32", 4, [](const Field& f) { return f.AsInt16(); }), EDatabaseError);
  EXPECT_THROW(ReadBack("I64", 8, [](const Field& f) { return f.AsInteger(); }), EDatabaseError);

  for (double value : {0.1, -1e300, NullFloat, 0.0}) {
    Write("F", ++id, [&](Param& p) { p.SetDouble(value); });
    double read = ReadBack("F", id, [](const Field& f) { return f.AsDouble(); });
    // Comparing bit patterns is stricter than comparing doubles: it tells 0.0 from -0.0 and would
    // also hold for a NaN.
    EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(value)) << value;
  }

  // An empty text and a single blank must stay distinct, the accented text has single bytes above
  // 127 that must pass unconverted, and 40 characters fill the column exactly.
  const std::string texts[] = {"", " ", "O'Brien", "Caf\xE9 \xDC\xDF\xFF", std::string(40, 'x'), NullString};
  for (const std::string& value : texts) {
    Write("S", ++id, [&](Param& p) { p.SetString(value); });
    EXPECT_EQ(ReadBack("S", id, [](const Field& f) { return f.AsString(); }), value);
  }
  // Too long for VARCHAR(40): the engine refuses rather than cutting.
  EXPECT_THROW(Write("S", ++id, [](Param& p) { p.SetString(std::string(41, 'x')); }), EDatabaseError);
}

TEST_F(ValueTypesTest, NullsReadAsZeroUnlessTested) {
  // Only S is set to null explicitly; the remaining columns are null because the insert leaves
  // them out.
  Write("S", 1, [](Param& p) { p.Clear(); });
  for (const char* column : {"S", "I16", "I32", "I64", "M", "F", "DT", "TS", "B"}) {
    Statement select(Db(), std::string("select ") + column + " from V where ID = 1");
    select.Execute();
    const Field& field = select.Fields(0);
    EXPECT_TRUE(field.IsNull()) << column;
    // A null reads as an empty text in every column type, so only IsNull tells it from a stored
    // empty string.
    EXPECT_EQ(field.AsString(), "") << column;
  }
  Statement select(Db(), "select I32, M, F, TS from V where ID = 1");
  select.Execute();
  EXPECT_EQ(select.Fields(0).AsInteger(), 0);
  EXPECT_EQ(select.Fields(1).AsCurrency(), Currency());
  EXPECT_EQ(select.Fields(2).AsDouble(), 0.0);
  EXPECT_EQ(select.Fields(3).AsDateTime(), 0.0);
}

// Text and binary blobs of every length come back byte for byte, on both
// sides of the length up to which a text goes to the engine as a string.
TEST_F(ValueTypesTest, BlobTextOfAnyLength) {
  // Fills the text with values from `first` to 255. The step 7919 is prime and shares no factor
  // with 224 or 256, so each value occurs once per cycle; from 32, the second byte is 32 + 7919 %
  // 224 = 111. Lost, moved or converted bytes therefore show up.
  const auto bytes = [](size_t length, int first) {
    std::string text(length, ' ');
    for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(first + (i * 7919) % (256 - first));
    return text;
  };
  const struct {
    const char* column;
    std::string value;
  } cases[] = {
      {"B", bytes(1024 * 1024, 32)}, {"B", "short"},          {"B", ""},
      {"B", bytes(200, 32)},         {"B", bytes(32765, 32)}, {"B", bytes(32766, 32)},
      {"BB", bytes(256, 0)},         {"BB", bytes(40000, 0)},
  };
  int id = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column) + ", " + std::to_string(c.value.size()) + " bytes");
    Write(c.column, ++id, [&](Param& p) { p.SetString(c.value); });
    std::string read = ReadBack(c.column, id, [](const Field& f) { return f.AsString(); });
    EXPECT_EQ(read.size(), c.value.size());
    // A plain comparison keeps a failure from printing up to a megabyte of text; the size check
    // above and the trace name the case.
    EXPECT_TRUE(read == c.value);
  }
}

}  // namespace
}  // namespace db
