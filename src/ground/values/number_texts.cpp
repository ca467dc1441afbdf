/*
 * Converts numbers to and from text with to_chars and from_chars, so the machine's locale plays no
 * part. Formatting takes the rounded digits and exponent from scientific notation and places the
 * point itself. Both parsers trim, take off one sign with TakeSign, and then demand that
 * from_chars consume the whole remaining text. They write the result only on success.
 */
#include "ground/values/number_texts.h"

#include <charconv>
#include <cmath>

#include "ground/values/text_basics.h"

std::string FormatGeneralFloat(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Also catches negative zero, which would otherwise be handled as an ordinary value.
  if (value == 0) return "0";
  // Fifteen significant digits as d.dddddddddddddde[+-]x; to_chars never
  // depends on the locale.
  char buffer[32];
  // The exponent is read from the text after rounding, so a carry is already included:
  // 999999999999999.9 becomes 1.00000000000000e+15 and prints as 1E15.
  const char* end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14).ptr;
  const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
  const size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  const std::string_view exponentText = scientific.substr(e + 1);
  // from_chars does not accept a leading plus, so it is skipped.
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = value < 0 ? "-" : "";
  if (exponent >= 15 || exponent < -5) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    // For 0.00012 the digits are 12 and the exponent is -4, so three zeros go between the point
    // and the digits.
    text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    // An exponent of 3 means four whole digits: 12345 becomes 1234.5, while 12 is padded to 1200.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return text;
}

namespace {

// Removes one leading sign from text; true when it was a minus.
bool TakeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

}  // namespace

bool TryParseFloat(std::string_view untrimmed, double& result) {
  const std::string trimmed = Trim(untrimmed);
  std::string_view text = trimmed;
  const bool negative = TakeSign(text);
  // from_chars would also take "inf" and "nan" and a second sign; allow only
  // digits, one point and an exponent.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  if (text.front() == '+' || text.front() == '-') return false;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Refuses numbers out of range, such as 1E999, and leftovers, such as the second point in 1.2.3.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  result = negative ? -value : value;
  return true;
}

bool TryParseInteger(std::string_view untrimmed, int64_t& result) {
  const std::string trimmed = Trim(untrimmed);
  std::string_view text = trimmed;
  const bool negative = TakeSign(text);
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  // A negative number may be one larger in magnitude, since INT64_MIN is -9223372036854775808.
  if (magnitude > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return false;
  // Subtracting in unsigned arithmetic avoids the signed overflow that negating the magnitude of
  // INT64_MIN would cause.
  result = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}
