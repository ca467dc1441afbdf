#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace report {

// The unit a template writes its lengths in.
enum class LengthUnit { Inches, Millimeters };

// A length on the page: a count of 10 nm, exact for inches to 4 decimals and
// millimetres to 5 (1/16 inch is 158,750 counts).
struct Length {
  int64_t raw = 0;

  static constexpr int64_t PerInch = 2540000;
  static constexpr int64_t PerMillimeter = 100000;

  static constexpr Length FromRaw(int64_t raw) { return Length{raw}; }
  static constexpr Length Inches(int64_t whole) { return Length{whole * PerInch}; }

  constexpr auto operator<=>(const Length&) const = default;
  constexpr Length operator+(Length o) const { return Length{raw + o.raw}; }
  constexpr Length operator-(Length o) const { return Length{raw - o.raw}; }
};

// Most decimals a length may have in the unit.
int MaxLengthDecimals(LengthUnit unit);

// Reads an exact decimal ("-0.0625") in the unit. Returns false when the text
// is not a number; `tooManyDecimals` tells the two failures apart.
bool ParseLength(std::string_view text, LengthUnit unit, Length& result, bool& tooManyDecimals);

// The shortest decimal text of the length in the unit ("7.5", "0", "0.1875").
// A length that the unit cannot hold exactly is rounded half away from zero.
std::string FormatLength(Length value, LengthUnit unit);

}  // namespace report
