/*
 * Turns values into SQL literals and quoted names, ready to be joined into a statement. Texts and
 * names go through Enclosed, which doubles the enclosing quote inside them; numbers are written
 * bare, and dates are split into parts and formatted with fixed widths.
 */
#include "ground/values/qor_strings_sql.h"

#include <cmath>
#include <cstdio>

#include "ground/values/number_texts.h"

namespace {

// Doubles nothing, so it suits the date formats below, which hold no quotes.
std::string Quoted(const char* text) {
  return std::string("'") + text + "'";
}

}  // namespace

namespace {

std::string Enclosed(std::string_view text, char quote) {
  std::string result(1, quote);
  for (char ch : text) {
    result += ch;
    if (ch == quote) result += quote;
  }
  result += quote;
  return result;
}

}  // namespace

std::string ToSqlString(std::string_view text) {
  return Enclosed(text, '\'');
}

std::string ToSqlName(std::string_view name) {
  return Enclosed(name, '"');
}

std::string ToSqlString(int value) {
  return std::to_string(value);
}

std::string ToSqlString(int64_t value) {
  return std::to_string(value);
}

std::string ToSqlString(double value) {
  // Infinity and NaN must stop here, before they could reach the statement as words.
  if (!std::isfinite(value)) throw EConvertError("The number cannot be written as an SQL literal");
  return FormatGeneralFloat(value);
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
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, t.hour, t.minute, t.second);
  return Quoted(text);
}
