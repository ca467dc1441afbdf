#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// How a value that falls between two representable amounts is settled.
enum class RoundingMode {
  HalfAwayFromZero,  // 0.125 -> 0.13, -0.125 -> -0.13
  HalfEven,          // 0.125 -> 0.12, 0.135 -> 0.14 (banker's rounding)
  TowardZero,        // truncate
  Down,              // toward minus infinity
  Up,                // toward plus infinity
};

// Raised when money arithmetic leaves the range of Currency.
class ECurrencyOverflow : public std::overflow_error {
 public:
  using std::overflow_error::overflow_error;
};

// Raised when a text is not a valid locale-free money literal.
class ECurrencyFormat : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Money, rates, percentages and multipliers: a 64-bit signed count of
// ten-thousandths. Arithmetic is exact; anything that can lose a digit takes
// an explicit rounding mode. Overflow raises ECurrencyOverflow.
class Currency {
 public:
  static constexpr int64_t Scale = 10000;

  constexpr Currency() = default;

  static constexpr Currency FromRaw(int64_t tenThousandths) {
    Currency c;
    c.raw_ = tenThousandths;
    return c;
  }
  static Currency FromUnits(int64_t whole);
  // Units and a fraction in ten-thousandths with the same sign: (12, 3400) is 12.34.
  static Currency FromParts(int64_t whole, int64_t tenThousandths);
  // Nearest Currency to a double (for values that arrive as floating point,
  // never for money arithmetic).
  static Currency FromDouble(double value, RoundingMode mode = RoundingMode::HalfEven);

  // Locale-free decimal text: optional sign, digits, optional "." and up to
  // four decimals. More decimals are refused rather than silently rounded.
  static Currency Parse(std::string_view text);
  static std::optional<Currency> TryParse(std::string_view text);

  static constexpr Currency Min() { return FromRaw(INT64_MIN); }
  static constexpr Currency Max() { return FromRaw(INT64_MAX); }

  constexpr int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / Scale; }
  // Whole units, the fraction dropped toward zero.
  constexpr int64_t Units() const { return raw_ / Scale; }
  // The fraction in ten-thousandths, with the sign of the value.
  constexpr int64_t Fraction() const { return raw_ % Scale; }
  constexpr bool IsZero() const { return raw_ == 0; }

  // Shortest locale-free literal: "1250", "0.05", "-0.0001".
  std::string ToString() const;
  // Locale-free literal with exactly `decimals` decimals (0..4), rounded by mode.
  std::string ToFixed(int decimals, RoundingMode mode = RoundingMode::HalfAwayFromZero) const;

  // Rounds to `decimals` places (0..4).
  Currency Round(int decimals, RoundingMode mode) const;

  Currency operator-() const;
  Currency operator+(Currency other) const;
  Currency operator-(Currency other) const;
  Currency& operator+=(Currency other) { return *this = *this + other; }
  Currency& operator-=(Currency other) { return *this = *this - other; }

  // Exact multiplication by a whole number.
  Currency operator*(int64_t factor) const;
  Currency& operator*=(int64_t factor) { return *this = *this * factor; }

  // Product with a rate (another four-decimal value), rounded to four decimals.
  Currency MulRate(Currency rate, RoundingMode mode) const;
  // Quotient by a whole number, rounded to four decimals.
  Currency Div(int64_t divisor, RoundingMode mode) const;
  // Quotient by another amount as a four-decimal ratio, rounded.
  Currency DivBy(Currency divisor, RoundingMode mode) const;

  constexpr auto operator<=>(const Currency&) const = default;
  constexpr bool operator==(const Currency&) const = default;

 private:
  int64_t raw_ = 0;
};

Currency operator*(int64_t factor, Currency value);

// Divides a 128-bit numerator by a 64-bit denominator with the given rounding.
// Shared by the money arithmetic; raises ECurrencyOverflow when the result
// does not fit 64 bits and std::domain_error on division by zero.
int64_t RoundedDivide(__int128 numerator, __int128 denominator, RoundingMode mode);
// 10 to the power n (n from 0 to 38), for scaling amounts between decimal places.
__int128 PowerOfTen(int n);
// The value as 64 bits; raises ECurrencyOverflow when it does not fit.
int64_t CheckedNarrow(__int128 value);
