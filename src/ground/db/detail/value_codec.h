#pragma once

#include <cstdint>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// Exact conversions between our values and the engine's wire formats.
namespace db::detail {

// The engine's date is days since 1858-11-17, its time 1/10000 s since midnight.
struct EngineTimestamp {
  int32_t date = 0;
  uint32_t time = 0;
};

constexpr int64_t TicksPerDay = 864000000;  // 1/10000 s

EngineTimestamp ToEngineTimestamp(TDateTime value);
TDateTime FromEngineTimestamp(EngineTimestamp value);
TDateTime FromEngineDate(int32_t date);
TDateTime FromEngineTime(uint32_t time);

// A scaled integer (value * 10^scale, scale <= 0) as Currency, rounded half
// away from zero when it has more than four decimals.
Currency ScaledToCurrency(int64_t value, int scale);
// value * 10^scale rounded half away from zero to a whole number.
int64_t ScaledToWhole(int64_t value, int scale);
double ScaledToDouble(int64_t value, int scale);
// Locale-free decimal text of a scaled integer without trailing zeros ("12.5").
std::string FormatScaled(int64_t value, int scale);

// Locale-free texts of dates and times: "yyyy-mm-dd", "hh:mm:ss.ffff".
std::string FormatEngineDate(int32_t date);
std::string FormatEngineTime(uint32_t time);

// Shortest text that reads back as the same double; "." as separator.
std::string FormatDouble(double value);

}  // namespace db::detail
