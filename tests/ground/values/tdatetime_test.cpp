/*
 * Pins dates stored as a double: whole days counted from December 30, 1899, with the time as the
 * fraction. Dates are encoded and decoded from the same rows, impossible ones are refused, and two
 * cases get special care: days before the epoch, and times that must survive a trip through whole
 * ten-thousandths of a second.
 */
#include "ground/values/tdatetime.h"

#include <gtest/gtest.h>

#include "ground/values/null_values.h"

namespace {

TEST(TDateTime, EncodesAndDecodesDatesAroundTheEpoch) {
  const struct {
    int y, m, d;
    double value;
    // Counts from Sunday as 1 to Saturday as 7; day 0 was a Saturday.
    int dayOfWeek;
  } cases[] = {
      {1899, 12, 30, 0.0, 7},  {1899, 12, 31, 1.0, 1},       {1899, 12, 29, -1.0, 6},
      {1900, 1, 1, 2.0, 2},    {2000, 2, 29, 36585.0, 3},    {100, 1, 1, NullDate, 6},
      {1, 1, 1, -693593.0, 2}, {9999, 12, 31, 2958465.0, 6}, {2026, 12, 13, 46369.0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value);
    const DateParts parts = DecodeDate(c.value);
    EXPECT_EQ(parts.year, c.y);
    EXPECT_EQ(parts.month, c.m);
    EXPECT_EQ(parts.day, c.d);
    EXPECT_EQ(DayOfWeek(c.value), c.dayOfWeek);
  }
}

TEST(TDateTime, RefusesDatesAndTimesThatDoNotExist) {
  TDateTime out;
  // Century years are leap years only when divisible by 400, so February 29 is refused in 1900
  // below but accepted in 2000.
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, out));
  EXPECT_FALSE(TryEncodeDate(2000, 13, 1, out));
  EXPECT_THROW(EncodeDate(1900, 2, 29), EConvertError);
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, out));
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
  EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
}

TEST(TDateTime, NegativeDatesCountTheirTimeForward) {
  // 1899-12-29 06:00 is stored as -1.25.
  const TDateTime value = EncodeDateTime(1899, 12, 29, 6, 0, 0, 0);
  // The sign applies to the day alone: -1.25 is day -1 plus a quarter day, not a quarter day
  // before it. Plain flooring would give day -2.
  EXPECT_DOUBLE_EQ(value, -1.25);
  EXPECT_EQ(DateOf(value), -1.0);
  EXPECT_DOUBLE_EQ(TimeOf(value), 0.25);
  const TimeParts t = DecodeTime(value);
  EXPECT_EQ(t.hour, 6);
  EXPECT_EQ(DecodeDate(value).day, 29);
  EXPECT_EQ(FromTenThousandthsOfSecond(ToTenThousandthsOfSecond(value)), value);
}

TEST(TDateTime, TimeRoundTripsToTheTenThousandthOfASecond) {
  // Adds 7 ten-thousandths of a second, finer than the millisecond argument can express.
  const TDateTime value = EncodeDateTime(2005, 12, 31, 14, 30, 15, 123) + 7.0 / (86400.0 * 10000);
  const TimeParts t = DecodeTime(value);
  EXPECT_EQ(t.hour, 14);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.second, 15);
  EXPECT_EQ(t.millisecond, 123);
  EXPECT_EQ(t.tenthMillisecond, 7);
  const int64_t ticks = ToTenThousandthsOfSecond(value);
  EXPECT_EQ(ToTenThousandthsOfSecond(FromTenThousandthsOfSecond(ticks)), ticks);
  // A time that rounds up to midnight carries into the next day.
  const TDateTime almostMidnight = 10.0 + 0.99999999999;
  EXPECT_EQ(DecodeDate(almostMidnight).day, DecodeDate(11.0).day);
}

}  // namespace
