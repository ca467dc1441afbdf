#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ground/values/tdatetime.h"

// Literals pasted into SQL statements. They never depend on the locale: "."
// is the decimal separator and dates are written 'yyyy-mm-dd'.

// 'O''Brien': between single quotes, each quote inside doubled.
std::string ToSqlString(std::string_view text);
// A name between double quotes, each double quote inside doubled, its case
// and blanks kept.
std::string ToSqlName(std::string_view name);
std::string ToSqlString(int value);
std::string ToSqlString(int64_t value);
// Up to 15 significant digits, no trailing zeros, the exponent form ("1E15",
// "1.5E-6") only from 1E15 up and below 0.00001. A value that is not finite
// raises EConvertError.
std::string ToSqlString(double value);
// 'yyyy-mm-dd'; the time of day is dropped.
std::string ToSqlDateString(TDateTime date);
// 'yyyy-mm-dd hh:nn:ss' on the 24-hour clock.
std::string ToSqlTimeStampString(TDateTime dateTime);
