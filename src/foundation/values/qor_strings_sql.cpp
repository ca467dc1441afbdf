/*
 * Turns values into literals that can be placed directly in an SQL statement. Texts, dates and
 * timestamps come out in single quotes, numbers without them, and none of it depends on the
 * machine's locale.
 */
#include "foundation/values/qor_strings_sql.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int SignificantDigits = 15;

// The general decimal form of a floating-point value with "." as the decimal
// separator.
std::string GeneralFloatText(double value) {
  // Infinity and NaN have no digits to write, so they are refused before the formatting below.
  if (!std::isfinite(value)) throw EConvertError("The number cannot be written as an SQL literal");
  // Also catches negative zero, which would otherwise get a minus sign.
  if (value == 0) return "0";
  // d.dddddddddddddde[+-]x, rounded to 15 significant digits.
  char buffer[64];
  // One digit before the point and 14 after it make 15. to_chars writes no terminating zero, so
  // the text's length comes from the returned end.
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                  SignificantDigits - 1)
                        .ptr;
  const std::string_view scientific(buffer, static_cast<size_t>(end - buffer));
  const size_t e = scientific.find('e');
  // Skips the point at index 1: "1.25000000000000e+01" gives the digits "125000000000000", which
  // the loop below cuts to "125".
  std::string digits = std::string(scientific.substr(0, 1)) + std::string(scientific.substr(2, e - 2));
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = value < 0 ? "-" : "";
  // Very large and very small values take the exponent form: 1e15 gives "1E15" and 0.000001 gives
  // "1E-6", while 0.00001 is still written out.
  if (exponent >= SignificantDigits || exponent < -5) {
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    text += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    // 0.00123 has exponent -3 and digits "123", so two zeros go in between.
    text += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else {
    // Number of digits before the point. 1200 has digits "12" and whole 4, so it is padded with
    // two zeros; 12.5 has "125" and whole 2, so it is split.
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text += digits + std::string(whole - digits.size(), '0');
    } else {
      text += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return text;
}

std::string Quoted(const char* text) {
  return std::string("'") + text + "'";
}

}  // namespace

std::string ToSqlString(std::string_view text) {
  std::string result = "'";
  for (char ch : text) {
    result += ch;
    // A quote inside the text is doubled, or it would end the literal early: O'Brien becomes
    // 'O''Brien'.
    if (ch == '\'') result += '\'';
  }
  result += '\'';
  return result;
}

std::string ToSqlString(int value) {
  return std::to_string(value);
}

std::string ToSqlString(int64_t value) {
  return std::to_string(value);
}

std::string ToSqlString(double value) {
  return GeneralFloatText(value);
}

std::string ToSqlDateString(TDateTime date) {
  const DateParts d = DecodeDate(date);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return Quoted(text);
}

std::string ToSqlTimeStampString(TDateTime dateTime) {
  const DateParts d = DecodeDate(dateTime);
  const TimeParts t = DecodeTime(dateTime);
  char text[32];
  // Fractions of a second are not written.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, t.hour, t.minute, t.second);
  return Quoted(text);
}
