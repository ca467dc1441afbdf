/*
 * Turns values into text that can stand directly in an SQL statement: strings and dates in single
 * quotes, numbers bare. Both string forms go through Quoted, and both date forms share IsoDate.
 */
#include "data/sql_literals.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string Quoted(std::string_view value) {
  std::string literal;
  literal.reserve(value.size() + 2);
  literal += '\'';
  for (char ch : value) {
    // A quote inside the text is doubled so that it does not end the literal: it's becomes
    // 'it''s'.
    if (ch == '\'') literal += '\'';
    literal += ch;
  }
  literal += '\'';
  return literal;
}

std::string IsoDate(TDateTime value) {
  const DateParts date = DecodeDate(value);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace

std::string QuotedSqlText(std::string_view value, int width) {
  // The cut comes before quoting, so doubled quotes do not count towards the width: a'bc at width
  // 3 gives 'a''b'. A negative width means no limit.
  if (width >= 0 && value.size() > static_cast<std::size_t>(width)) value = value.substr(0, width);
  return Quoted(value);
}

std::string QuotedSqlMemo(std::string_view value) {
  return Quoted(value);
}

std::string IntegerSqlLiteral(int64_t value) {
  return std::to_string(value);
}

std::string CurrencySqlLiteral(Currency value) {
  return value.ToString();
}

std::string NumberSqlLiteral(double value) {
  // Catches negative zero too, which would otherwise keep its sign.
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
  constexpr int Precision = 15;
  // d.dddddddddddddde±x: the 15 significant digits and the decimal exponent.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, Precision - 1);
  std::string text(buffer, end);
  const std::size_t e = text.find('e');
  // Taken after rounding to 15 digits, so 999999999999999.9 already has exponent 15 here and is
  // written 1E15.
  const int exponent = std::atoi(text.c_str() + e + 1);
  const bool negative = text[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i) {
    if (text[i] != '.') digits += text[i];
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string literal = negative ? "-" : "";
  // The four branches by example: 0.000001234 gives 1.234E-6; 0.00123 gives "0.", two zeros and
  // 123; 1500 has the digits 15 and gets two zeros; 1234.5 is split after its fourth digit.
  if (exponent >= Precision || std::fabs(value) < 0.00001) {
    literal += digits.substr(0, 1);
    if (digits.size() > 1) literal += "." + digits.substr(1);
    literal += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    literal += "0." + std::string(-exponent - 1, '0') + digits;
  } else if (static_cast<int>(digits.size()) <= exponent + 1) {
    literal += digits + std::string(exponent + 1 - digits.size(), '0');
  } else {
    literal += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
  }
  return literal;
}

std::string DateSqlLiteral(TDateTime value) {
  return "'" + IsoDate(value) + "'";
}

std::string DateTimeSqlLiteral(TDateTime value) {
  const TimeParts time = DecodeTime(value);
  char text[16];
  std::snprintf(text, sizeof text, " %02d:%02d:%02d'", time.hour, time.minute, time.second);
  // The time text already carries the closing quote, as in '2024-03-05 07:08:09'.
  return "'" + IsoDate(value) + text;
}
