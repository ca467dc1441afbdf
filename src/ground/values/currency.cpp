/*
 * Does money arithmetic on a 64-bit count of ten-thousandths by working in 128 bits and narrowing
 * the result at the end. CheckedNarrow decides whether a result fits, and RoundedDivide is where a
 * rounding mode takes effect, so scaling, rates, ratios and fixed-decimal text settle halves
 * alike. TryParse builds its value digit by digit and reports bad or oversized text as an empty
 * result, which Parse turns into an exception. No state is kept between calls.
 */
#include "ground/values/currency.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

int64_t CheckedNarrow(__int128 value) {
  if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
    throw ECurrencyOverflow("Currency value out of range");
  return static_cast<int64_t>(value);
}

// An n of zero or less gives 1. The largest power that fits a signed 128-bit integer is 10 to the
// 38th.
__int128 PowerOfTen(int n) {
  __int128 p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

int64_t RoundedDivide(__int128 numerator, __int128 denominator, RoundingMode mode) {
  if (denominator == 0) throw std::domain_error("Currency division by zero");
  // Moving the sign to the numerator lets it alone tell the sign of the quotient, and keeps the
  // half test below a comparison of positive numbers.
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  __int128 quotient = numerator / denominator;  // truncated toward zero
  __int128 remainder = numerator % denominator;
  if (remainder != 0) {
    // The sign must come from the numerator because the quotient may already be 0: -1 over 2
    // truncates to 0, yet Down has to give -1.
    const bool negative = numerator < 0;
    // Doubling the remainder finds the half without a second division, so it is exact for odd
    // denominators too.
    const __int128 twice = (remainder < 0 ? -remainder : remainder) * 2;
    const int step = negative ? -1 : 1;
    switch (mode) {
      case RoundingMode::TowardZero:
        break;
      case RoundingMode::Down:
        if (negative) quotient -= 1;
        break;
      case RoundingMode::Up:
        if (!negative) quotient += 1;
        break;
      case RoundingMode::HalfAwayFromZero:
        if (twice >= denominator) quotient += step;
        break;
      case RoundingMode::HalfEven:
        // A tie moves only an odd quotient: 5 over 2 stays 2, 7 over 2 becomes 4. The test is
        // against 0 because an odd negative quotient leaves -1.
        if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += step;
        break;
    }
  }
  return CheckedNarrow(quotient);
}

Currency Currency::FromUnits(int64_t whole) {
  return FromRaw(CheckedNarrow(static_cast<__int128>(whole) * Scale));
}

Currency Currency::FromParts(int64_t whole, int64_t tenThousandths) {
  return FromRaw(CheckedNarrow(static_cast<__int128>(whole) * Scale + tenThousandths));
}

Currency Currency::FromDouble(double value, RoundingMode mode) {
  // NaN would pass the range comparison below, since comparing with it is false.
  if (!std::isfinite(value)) throw ECurrencyOverflow("Currency value out of range");
  const double scaled = value * Scale;
  // This coarse bound lies just above the 64-bit limit and keeps the 128-bit steps in range;
  // CheckedNarrow applies the exact limit.
  if (scaled >= 9.3e18 || scaled <= -9.3e18) throw ECurrencyOverflow("Currency value out of range");
  // Work from the shortest decimal text of the double so that 0.125 stays a
  // true half and is settled by the rounding mode, not by binary noise.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", scaled);
  long double exact = std::strtold(buffer, nullptr);
  long double whole = std::trunc(exact);
  long double frac = exact - whole;
  __int128 q = static_cast<__int128>(whole);
  if (frac != 0) {
    // Express the fraction over a power of ten so the integer rounding rules apply.
    const __int128 denom = 1000000000;
    // Whole part and fraction carry the same sign, so they add up: -2.5 becomes -2500000000 over
    // 1000000000, which HalfEven settles as -2.
    const __int128 num = q * denom + static_cast<__int128>(std::llround(frac * 1e9L));
    return FromRaw(RoundedDivide(num, denom, mode));
  }
  return FromRaw(CheckedNarrow(q));
}

std::optional<Currency> Currency::TryParse(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  __int128 value = 0;
  int digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i] - '0');
    // Stops a long run of digits before it can overflow 128 bits, with room left for four
    // decimals.
    if (value > (static_cast<__int128>(1) << 70)) return std::nullopt;
    ++i;
    ++digits;
  }
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (decimals == 4) return std::nullopt;
      value = value * 10 + (text[i] - '0');
      ++i;
      ++decimals;
      ++digits;
    }
  }
  // One digit on either side of the point is enough, so ".5" and "5." pass while "." and "+" do
  // not. Trailing blanks are refused.
  if (digits == 0 || i != text.size()) return std::nullopt;
  value *= PowerOfTen(4 - decimals);
  if (negative) value = -value;
  // Checked after the sign is applied, because the lowest amount has no positive counterpart.
  if (value > std::numeric_limits<int64_t>::max() || value < std::numeric_limits<int64_t>::min())
    return std::nullopt;
  return FromRaw(static_cast<int64_t>(value));
}

Currency Currency::Parse(std::string_view text) {
  if (auto value = TryParse(text)) return *value;
  throw ECurrencyFormat("'" + std::string(text) + "' is not a valid amount");
}

std::string Currency::ToFixed(int decimals, RoundingMode mode) const {
  if (decimals < 0 || decimals > 4) throw std::invalid_argument("Currency decimals must be 0 to 4");
  const __int128 scaled = RoundedDivide(raw_, PowerOfTen(4 - decimals), mode);
  // Read after rounding, so -0.0001 with two decimals prints as "0.00" without a minus.
  const bool negative = scaled < 0;
  unsigned __int128 magnitude = negative ? static_cast<unsigned __int128>(-scaled) : scaled;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  if (decimals > 0) {
    // Pads until a digit stands before the point: 5 with two decimals becomes "005", then "0.05".
    if (static_cast<int>(digits.size()) <= decimals)
      digits.insert(0, static_cast<size_t>(decimals + 1 - static_cast<int>(digits.size())), '0');
    digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
  }
  return negative ? "-" + digits : digits;
}

std::string Currency::ToString() const {
  std::string text = ToFixed(4, RoundingMode::TowardZero);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

Currency Currency::Round(int decimals, RoundingMode mode) const {
  if (decimals < 0 || decimals > 4) throw std::invalid_argument("Currency decimals must be 0 to 4");
  const __int128 step = PowerOfTen(4 - decimals);
  // Rounding can step past the range near its ends, so the product is widened and checked again.
  return FromRaw(CheckedNarrow(static_cast<__int128>(RoundedDivide(raw_, step, mode)) * step));
}

Currency Currency::operator-() const { return FromRaw(CheckedNarrow(-static_cast<__int128>(raw_))); }

Currency Currency::operator+(Currency other) const {
  return FromRaw(CheckedNarrow(static_cast<__int128>(raw_) + other.raw_));
}

Currency Currency::operator-(Currency other) const {
  return FromRaw(CheckedNarrow(static_cast<__int128>(raw_) - other.raw_));
}

Currency Currency::operator*(int64_t factor) const {
  return FromRaw(CheckedNarrow(static_cast<__int128>(raw_) * factor));
}

Currency operator*(int64_t factor, Currency value) { return value * factor; }

Currency Currency::MulRate(Currency rate, RoundingMode mode) const {
  // The product carries the scale twice and one is divided out: 100 times 0.0725 is 1000000 * 725
  // / 10000 = 72500, or 7.25.
  return FromRaw(RoundedDivide(static_cast<__int128>(raw_) * rate.raw_, Scale, mode));
}

Currency Currency::Div(int64_t divisor, RoundingMode mode) const {
  return FromRaw(RoundedDivide(raw_, divisor, mode));
}

Currency Currency::DivBy(Currency divisor, RoundingMode mode) const {
  // Scaling up first keeps four decimals in the ratio: 1 by 4 is 10000 * 10000 / 40000 = 2500, or
  // 0.25.
  return FromRaw(RoundedDivide(static_cast<__int128>(raw_) * Scale, divisor.raw_, mode));
}
