/*
 * Converts lengths between decimal text and whole counts in integer arithmetic, so no binary
 * rounding creeps in. Parsing and formatting share the same step size and number of decimals per
 * unit.
 */
#include "platform/report/units.h"

namespace report {

namespace {

int64_t UnitCounts(LengthUnit unit) {
  return unit == LengthUnit::Inches ? Length::PerInch : Length::PerMillimeter;
}

// Counts of one step of the last decimal the unit holds.
int64_t StepCounts(LengthUnit unit) {
  // Must agree with MaxLengthDecimals: 10,000 steps of 254 make an inch, and 100,000 steps of 1 a
  // millimetre.
  return unit == LengthUnit::Inches ? 254 : 1;
}

}  // namespace

int MaxLengthDecimals(LengthUnit unit) {
  return unit == LengthUnit::Inches ? 4 : 5;
}

// Leaves result untouched on failure. Digits are required before the point and after it, so ".5"
// and "5." fail.
bool ParseLength(std::string_view text, LengthUnit unit, Length& result, bool& tooManyDecimals) {
  tooManyDecimals = false;
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  int64_t whole = 0;
  size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    // Keeps whole below about a billion, so the multiplication by the counts per unit fits in 64
    // bits.
    if (whole > 100000000) return false;
    whole = whole * 10 + (text[i] - '0');
  }
  if (digits == 0) return false;
  int64_t fraction = 0;
  int decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    size_t start = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      if (++decimals > MaxLengthDecimals(unit)) {
        tooManyDecimals = true;
        return false;
      }
      fraction = fraction * 10 + (text[i] - '0');
    }
    if (i == start) return false;
  }
  if (i != text.size()) return false;
  // Pads to full steps: the 5 of 7.5 inches becomes 5000.
  for (int d = decimals; d < MaxLengthDecimals(unit); ++d) fraction *= 10;
  int64_t raw = whole * UnitCounts(unit) + fraction * StepCounts(unit);
  result.raw = negative ? -raw : raw;
  return true;
}

std::string FormatLength(Length value, LengthUnit unit) {
  int64_t step = StepCounts(unit);
  int64_t magnitude = value.raw < 0 ? -value.raw : value.raw;
  int64_t steps = (magnitude + step / 2) / step;
  int64_t perUnit = UnitCounts(unit) / step;
  int64_t whole = steps / perUnit;
  int64_t fraction = steps % perUnit;
  // A negative value that rounds to zero loses its sign.
  std::string text = (value.raw < 0 && steps != 0 ? "-" : "") + std::to_string(whole);
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    // Restores leading zeros: 625 steps of an inch become 0625.
    digits.insert(0, MaxLengthDecimals(unit) - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

}  // namespace report
