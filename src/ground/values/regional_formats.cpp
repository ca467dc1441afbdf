/*
 * Turns amounts, dates and month numbers into fixed United States text without consulting the
 * locale. Rounding is left to Currency and date arithmetic to DecodeDate; only the layout is done
 * here.
 */
#include "ground/values/regional_formats.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr std::string_view ShortMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// "1234567.50" -> "1,234,567.50"
std::string WithThousandsSeparators(std::string_view plain) {
  // Without a decimal point find gives npos, which the minimum turns into the full length.
  const size_t point = std::min(plain.find('.'), plain.size());
  std::string result;
  for (size_t i = 0; i < point; ++i) {
    // A comma goes where a multiple of three digits remains before the point: in "1234567" ahead
    // of the 2 and the 5. The text must carry no sign, since "-123" would become "-,123".
    if (i > 0 && (point - i) % 3 == 0) result += ',';
    result += plain[i];
  }
  result += plain.substr(point);
  return result;
}

}  // namespace

std::string FormatCurrencyText(Currency value, int decimals) {
  std::string plain = value.ToFixed(decimals, RoundingMode::HalfEven);
  const bool negative = plain.front() == '-';
  // The sign comes off before grouping and returns as parentheses: "-1234.50" becomes "1234.50",
  // then "($1,234.50)".
  if (negative) plain.erase(0, 1);
  const std::string amount = "$" + WithThousandsSeparators(plain);
  return negative ? "(" + amount + ")" : amount;
}

std::string FormatShortDate(TDateTime date) {
  const DateParts parts = DecodeDate(date);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", parts.month, parts.day, parts.year);
  return text;
}

std::string_view ShortMonthName(int month) {
  // Guards the array access below, where month 1 is element 0.
  if (month < 1 || month > 12) throw std::out_of_range("Month must be 1 to 12");
  return ShortMonthNames[month - 1];
}
