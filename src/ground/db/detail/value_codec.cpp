/*
 * Converts between TDateTime or Currency values and the engine's integers, and formats those
 * integers as text. Dates and times pass through a signed count of 1/10000 s from TDateTime's day
 * 0, shifted by 15018 days to or from the engine's day 0. Scaled numbers go through Rescale, which
 * takes decimals rather than the engine's scale, so callers negate the scale first.
 */
#include "ground/db/detail/value_codec.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace db::detail {

namespace {

// Days from 1858-11-17 (the engine's day 0) to 1899-12-30 (TDateTime's day 0).
constexpr int64_t EngineDaysAtTDateTimeZero = 15018;

// Rounds towards minus infinity where C++ division rounds towards zero, so the time left over is
// never negative. One tick before day 0 gives day -1 with time 863999999, not day 0 with time -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A count of 10^-fromDecimals as a count of 10^-toDecimals.
int64_t Rescale(int64_t value, int fromDecimals, int toDecimals) {
  if (toDecimals == fromDecimals) return value;
  if (toDecimals > fromDecimals) {
    // Adding decimals can overflow 64 bits, so the product is made in 128 and checked; dropping
    // decimals only shrinks the value.
    __int128 wide = static_cast<__int128>(value) * PowerOfTen(toDecimals - fromDecimals);
    if (wide > INT64_MAX || wide < INT64_MIN) throw ECurrencyOverflow("Value out of range after rescaling");
    return static_cast<int64_t>(wide);
  }
  return RoundedDivide(value, PowerOfTen(fromDecimals - toDecimals), RoundingMode::HalfAwayFromZero);
}

}  // namespace

EngineTimestamp ToEngineTimestamp(TDateTime value) {
  int64_t ticks = ToTenThousandthsOfSecond(value);
  int64_t days = FloorDiv(ticks, TicksPerDay);
  EngineTimestamp result;
  result.date = static_cast<int32_t>(days + EngineDaysAtTDateTimeZero);
  result.time = static_cast<uint32_t>(ticks - days * TicksPerDay);
  return result;
}

TDateTime FromEngineTimestamp(EngineTimestamp value) {
  int64_t ticks = (static_cast<int64_t>(value.date) - EngineDaysAtTDateTimeZero) * TicksPerDay + value.time;
  return FromTenThousandthsOfSecond(ticks);
}

TDateTime FromEngineDate(int32_t date) {
  return FromEngineTimestamp({date, 0});
}

TDateTime FromEngineTime(uint32_t time) {
  return FromTenThousandthsOfSecond(time);
}

Currency ScaledToCurrency(int64_t value, int scale) {
  // With scale -6, 12345678 (12.345678) is divided by 100 and becomes raw 123457, that is 12.3457.
  return Currency::FromRaw(Rescale(value, -scale, 4));
}

int64_t ScaledToWhole(int64_t value, int scale) {
  return Rescale(value, -scale, 0);
}

double ScaledToDouble(int64_t value, int scale) {
  return scale == 0 ? static_cast<double>(value) : static_cast<double>(value) / static_cast<double>(PowerOfTen(-scale));
}

std::string FormatScaled(int64_t value, int scale) {
  if (scale >= 0) {
    __int128 wide = static_cast<__int128>(value) * PowerOfTen(scale);
    return std::to_string(static_cast<int64_t>(wide));
  }
  int decimals = -scale;
  bool negative = value < 0;
  // Negated in 128 bits because the lowest int64_t has no positive counterpart in 64.
  unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-static_cast<__int128>(value)) : value;
  std::string digits = std::to_string(static_cast<uint64_t>(magnitude));
  // Pads so that at least one digit stays before the point: -5 at scale -2 becomes "005", splits
  // into "0" and "05", and gives "-0.05".
  if (digits.size() <= static_cast<size_t>(decimals)) digits.insert(0, decimals - digits.size() + 1, '0');
  std::string whole = digits.substr(0, digits.size() - decimals);
  std::string fraction = digits.substr(digits.size() - decimals);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = negative ? "-" + whole : whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string FormatEngineDate(int32_t date) {
  DateParts parts = CivilFromDays(static_cast<int64_t>(date) - EngineDaysAtTDateTimeZero);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
  return buffer;
}

std::string FormatEngineTime(uint32_t time) {
  unsigned seconds = time / 10000;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u.%04u", seconds / 3600, seconds / 60 % 60, seconds % 60,
                time % 10000);
  return buffer;
}

std::string FormatDouble(double value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the text is built from the end it returns.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) throw std::runtime_error("Cannot format number");
  return std::string(buffer, end);
}

}  // namespace db::detail
