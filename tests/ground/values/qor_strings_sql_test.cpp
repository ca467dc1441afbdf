/*
 * Checks turning values into SQL literals and quoted names. The ToSqlString overloads choose the
 * form by argument type: quoted text, plain integer or floating point. Dates have functions of
 * their own, since a TDateTime would otherwise be written as a number.
 */
#include "ground/values/qor_strings_sql.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "ground/values/null_values.h"

namespace {

// Inner quotes are doubled and one is added at each end, so two quotes become six. The last
// integer is 2 to the power of 53 plus 1, which a double cannot hold, so a detour through double
// would show.
TEST(QorStringsSql, TextAndIntegerLiterals) {
  EXPECT_EQ(ToSqlString("O'Brien"), "'O''Brien'");
  EXPECT_EQ(ToSqlString("''"), "''''''");
  EXPECT_EQ(ToSqlString(""), "''");
  EXPECT_EQ(ToSqlString(std::string("x")), "'x'");
  EXPECT_EQ(ToSqlString(0), "0");
  EXPECT_EQ(ToSqlString(-42), "-42");
  EXPECT_EQ(ToSqlString(std::numeric_limits<int>::min()), "-2147483648");
  EXPECT_EQ(ToSqlString(int64_t{9007199254740993}), "9007199254740993");
}

TEST(QorStringsSql, NamesKeepTheirCaseAndBlanks) {
  EXPECT_EQ(ToSqlName("SY_ATH_GROUPS"), "\"SY_ATH_GROUPS\"");
  EXPECT_EQ(ToSqlName(" sy_admins"), "\" sy_admins\"");
  EXPECT_EQ(ToSqlName("A \"B\""), "\"A \"\"B\"\"\"");
}

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives 0.3. Exponents begin at 1E15
// and for small values such as 0.000001, while 0.0000123 is still written out. Negative zero loses
// its sign.
TEST(QorStringsSql, FloatingPointLiteralsUseFifteenDigitsAndADot) {
  const struct {
    double value;
    const char* literal;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {1.5, "1.5"},
      {-2.25, "-2.25"},
      {100.0, "100"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {12345.678, "12345.678"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1E15"},
      {-123456789012345678.0, "-1.23456789012346E17"},
      {0.00001, "0.00001"},
      {0.0000123, "0.0000123"},
      {0.000001, "1E-6"},
      {1.5e-7, "1.5E-7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    EXPECT_EQ(ToSqlString(c.value), c.literal);
  }
  // NaN and infinity raise an error instead of producing a literal.
  EXPECT_THROW(ToSqlString(std::nan("")), EConvertError);
  EXPECT_THROW(ToSqlString(HUGE_VAL), EConvertError);
}

// Milliseconds are cut off, not rounded: 13:07:09.999 stays at second 9. Zero is written as a real
// date here, not as a blank. The 1850 row lies before day zero, where the number is negative, and
// must still give 18:30:00.
TEST(QorStringsSql, DateAndTimeStampLiteralsAreIso) {
  const struct {
    TDateTime value;
    const char* date;
    const char* timeStamp;
  } cases[] = {
      {EncodeDate(2004, 1, 5), "'2004-01-05'", "'2004-01-05 00:00:00'"},
      {EncodeDateTime(2004, 1, 5, 13, 7, 9, 999), "'2004-01-05'", "'2004-01-05 13:07:09'"},
      {0.0, "'1899-12-30'", "'1899-12-30 00:00:00'"},
      {EncodeDateTime(1850, 6, 1, 18, 30, 0, 0), "'1850-06-01'", "'1850-06-01 18:30:00'"},
      {NullDate, "'0100-01-01'", "'0100-01-01 00:00:00'"},
      {EncodeDateTime(2000, 2, 29, 23, 59, 59, 0), "'2000-02-29'", "'2000-02-29 23:59:59'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeStamp);
    EXPECT_EQ(ToSqlDateString(c.value), c.date);
    EXPECT_EQ(ToSqlTimeStampString(c.value), c.timeStamp);
  }
}

}  // namespace
