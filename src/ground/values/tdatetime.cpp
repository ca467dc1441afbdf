/*
 * Converts between calendar dates, times of day and the TDateTime double. Decoding first turns the
 * double into a whole count of 1/10000 s, then splits that into a day and the ticks within it, so
 * date, time and weekday all agree on the same rounding. Encoding checks its parts, builds day and
 * fraction separately and joins them in ComposeDateTime, which applies the sign rule for days
 * before 1899-12-30.
 */
#include "ground/values/tdatetime.h"

#include <cmath>
#include <string>

namespace {

constexpr int64_t TicksPerDay = 86400LL * 10000;
// days_from_civil(1899, 12, 30) counted from 1970-01-01.
constexpr int64_t EpochOffsetDays = 25569;

int64_t DaysFromEpoch1970(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and a leap day
  // falls at the very end. For 1970-01-01 this gives year 1969, day of year 306 and a sum of
  // 719468, which the last line brings to 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The day a count of ticks falls in, rounded toward minus infinity.
int64_t FloorDays(int64_t ticks) {
  // Plain division would truncate toward zero and put tick -1 in day 0; this gives day -1, and
  // TicksIntoDay then gives the last tick of that day.
  return ticks >= 0 ? ticks / TicksPerDay : -((-ticks + TicksPerDay - 1) / TicksPerDay);
}

// The ticks since the start of that day, 0 to TicksPerDay - 1.
int64_t TicksIntoDay(int64_t ticks) {
  return ticks - FloorDays(ticks) * TicksPerDay;
}

}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= MinYear && year <= MaxYear && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Does not check its arguments; TryEncodeDate validates them before calling.
int64_t DaysFromCivil(int year, int month, int day) {
  return DaysFromEpoch1970(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + EpochOffsetDays;
}

DateParts CivilFromDays(int64_t days) {
  // Undoes the shifts of DaysFromCivil, moving the count to the March-based start of the 400-year
  // cycles. Day 0 gives 693899, which lies in era 4 at year 299 and day 304, and comes out as
  // 1899-12-30.
  int64_t z = days - EpochOffsetDays + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return DateParts{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  // On failure the result is left untouched, so callers must look at the return value first.
  if (!IsValidDate(year, month, day)) return false;
  result = static_cast<double>(DaysFromCivil(year, month, day));
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime result;
  if (!TryEncodeDate(year, month, day, result))
    throw EConvertError("Invalid argument to date encode: " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                        std::to_string(day));
  return result;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  // Counts whole ticks before dividing, so the only rounding is in the final division: 06:00 is
  // 216000000 ticks, or 0.25 of a day.
  const int64_t ticks = ((hour * 3600LL + minute * 60LL + second) * 1000LL + millisecond) * 10;
  result = static_cast<double>(ticks) / TicksPerDay;
  return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TDateTime result;
  if (!TryEncodeTime(hour, minute, second, millisecond, result)) throw EConvertError("Invalid argument to time encode");
  return result;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time) {
  const double day = DateOf(date);
  const double fraction = TimeOf(time);
  // Before day 0 the fraction is subtracted so that its absolute value still means time since
  // midnight: day -1 with 0.25 becomes -1.25, which is 06:00 on 1899-12-29.
  return day < 0 ? day - fraction : day + fraction;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, millisecond));
}

int64_t ToTenThousandthsOfSecond(TDateTime value) {
  // The day and the time of day are read apart (the negative-date rule) and
  // then joined on one linear scale, where rounding up to midnight carries
  // into the next day by itself.
  const double day = std::trunc(value);
  const int64_t ticks = std::llround(std::fabs(value - day) * TicksPerDay);
  // For -1.25 the day is -1 and the time 216000000 ticks, which join to -648000000. Unlike the
  // doubles, these counts rise steadily with time across day 0.
  return static_cast<int64_t>(day) * TicksPerDay + ticks;
}

TDateTime FromTenThousandthsOfSecond(int64_t ticks) {
  // Splits with floor division so that the time part is never negative: -648000000 gives day -1
  // and 0.25, and so -1.25 again.
  return ComposeDateTime(static_cast<double>(FloorDays(ticks)), static_cast<double>(TicksIntoDay(ticks)) / TicksPerDay);
}

TDateTime DateOf(TDateTime value) {
  return std::trunc(value);
}

TDateTime TimeOf(TDateTime value) {
  return std::fabs(value - std::trunc(value));
}

DateParts DecodeDate(TDateTime value) {
  // Rounds to ticks before taking the day, so 1.99999999999 decodes as day 2, matching the
  // midnight that DecodeTime reports. DateOf truncates instead and gives 1.
  return CivilFromDays(FloorDays(ToTenThousandthsOfSecond(value)));
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
  const DateParts parts = DecodeDate(value);
  year = parts.year;
  month = parts.month;
  day = parts.day;
}

TimeParts DecodeTime(TDateTime value) {
  // Peels off the smallest unit first, each remainder leaving a count of the next larger unit;
  // what is left at the end is the hour, 0 to 23.
  int64_t ticks = TicksIntoDay(ToTenThousandthsOfSecond(value));
  TimeParts t;
  t.tenthMillisecond = static_cast<int>(ticks % 10);
  ticks /= 10;
  t.millisecond = static_cast<int>(ticks % 1000);
  ticks /= 1000;
  t.second = static_cast<int>(ticks % 60);
  ticks /= 60;
  t.minute = static_cast<int>(ticks % 60);
  t.hour = static_cast<int>(ticks / 60);
  return t;
}

int DayOfWeek(TDateTime value) {
  // 1899-12-30 was a Saturday.
  int64_t dow = (FloorDays(ToTenThousandthsOfSecond(value)) + 6) % 7;  // 0 = Sunday
  // The remainder of a negative number is negative in C++: day -7 gives -1, which becomes 6 and so
  // 7, Saturday, the same as day 0.
  if (dow < 0) dow += 7;
  return static_cast<int>(dow) + 1;
}
