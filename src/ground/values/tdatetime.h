#pragma once

#include <cstdint>
#include <stdexcept>

// Whole days since 1899-12-30 plus the time of day as a fraction. Dates before
// 1899-12-30 are negative; their fraction still counts forward into the day,
// so -1.25 is 1899-12-29 06:00 (the day is the value truncated toward zero,
// the time its absolute fraction).
using TDateTime = double;

// Raised for a year, month, day or time of day that does not exist.
class EConvertError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct DateParts {
  int year = 0;
  int month = 0;
  int day = 0;
};

struct TimeParts {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int tenthMillisecond = 0;  // 0..9, the 1/10000 s below the millisecond
};

constexpr int MinYear = 1;
constexpr int MaxYear = 9999;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
// A date and a time of day joined with the negative-date rule.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond);

DateParts DecodeDate(TDateTime value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
// The time of day, to the nearest 1/10000 s.
TimeParts DecodeTime(TDateTime value);

// The whole-day part (truncated toward zero) and the time-of-day fraction (>= 0).
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(TDateTime value);

// Days since 1899-12-30 as a whole number, and back (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
DateParts CivilFromDays(int64_t days);

// Count of 1/10000 s since 1899-12-30 00:00, and back: the exact form used to
// exchange date-times with the database.
int64_t ToTenThousandthsOfSecond(TDateTime value);
TDateTime FromTenThousandthsOfSecond(int64_t ticks);
