/*
 * Converts between the screens' texts and money, dates and fractions. StrToDollar reduces its text
 * to digits, signs and points and has RoundedDecimal round them in whole numbers, so no binary
 * fraction can upset an exact half. AlphaMonthStrToDate cuts out the month name and reads day and
 * year from what is left with IntegerOrZero. ExtractFraction both changes its argument and returns
 * a text.
 */
#include "ground/values/qor_strings_money_dates.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/regional_formats.h"
#include "ground/values/text_basics.h"

namespace {

// A whole number rounded from a decimal text of an optional sign, digits and
// at most one ".", exact halves to the even neighbour; nothing when the text is
// not such a number or the result is beyond 64 bits.
std::optional<int64_t> RoundedDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  const auto allDigits = [](std::string_view part) {
    for (char ch : part)
      if (!IsAsciiDigit(ch)) return false;
    return true;
  };
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!allDigits(whole) || !allDigits(fraction)) return std::nullopt;

  int64_t magnitude = 0;
  for (char ch : whole) {
    // Leaves room for another digit and for the rounding step below, so neither the multiplication
    // nor the increment can overflow.
    if (magnitude > (std::numeric_limits<int64_t>::max() - 9) / 10) return std::nullopt;
    magnitude = magnitude * 10 + (ch - '0');
  }
  if (!fraction.empty()) {
    // Tells an exact half from more than a half: 2.5 and 2.50 stay 2, 3.5 becomes 4, and 2.501
    // becomes 3 because of the 1 after the zero.
    const bool beyondHalf = fraction.find_first_not_of('0', 1) != std::string_view::npos;
    const char first = fraction[0];
    if (first > '5' || (first == '5' && (beyondHalf || magnitude % 2 != 0))) ++magnitude;
  }
  return negative ? -magnitude : magnitude;
}

// The platform's lenient integer reading: an optional sign and decimal digits
// in the 32-bit range, otherwise 0.
int IntegerOrZero(std::string_view text) {
  // from_chars accepts a minus but no plus, so the plus is taken off first.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must have been read: "5," stops at the comma and counts as 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Halves to the even neighbour.
double RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode; halves go to the even neighbour as long as that
  // is the default one.
  return std::nearbyint(value);
}

}  // namespace

std::string DollarToStr(Currency value) {
  return FormatCurrencyText(value, 0);
}

int StrToDollar(std::string_view text) {
  const std::string trimmed = Trim(text);
  if (trimmed.empty()) return 0;
  const bool negative = trimmed.front() == '-' || (trimmed.front() == '(' && trimmed.back() == ')');

  std::string kept;
  for (char ch : trimmed)
    if (IsAsciiDigit(ch) || ch == '+' || ch == '-' || ch == '.') kept += ch;
  if (kept.empty()) return 0;

  const std::optional<int64_t> rounded = RoundedDecimal(kept);
  constexpr int64_t Lowest = std::numeric_limits<int32_t>::min();
  constexpr int64_t Highest = std::numeric_limits<int32_t>::max();
  if (!rounded || *rounded < Lowest || *rounded > Highest) throw EConvertError(kept + " Invalid Dollar Amount");
  const int64_t magnitude = *rounded < 0 ? -*rounded : *rounded;
  const int64_t result = negative ? -magnitude : magnitude;
  if (result < Lowest || result > Highest) throw EConvertError(kept + " Invalid Dollar Amount");
  return static_cast<int>(result);
}

std::string FormatDateOrBlank(TDateTime date) {
  return date == 0 ? std::string() : FormatShortDate(date);
}

TDateTime AlphaMonthStrToDate(std::string_view text) {
  const std::string lowered = LowerCase(Trim(text));
  int month = 0;
  size_t namePosition = std::string::npos;
  std::string name;
  // Tries the months from January on and stops at the first whose short name occurs anywhere in
  // the text; name and namePosition keep that match for the cuts below.
  for (int m = 1; m <= 12 && month == 0; ++m) {
    name = LowerCase(ShortMonthName(m));
    namePosition = lowered.find(name);
    if (namePosition != std::string::npos) month = m;
  }
  if (month == 0) return 0;

  // Past the rest of a long month name, a dot or a comma.
  size_t next = namePosition + name.size();
  while (next < lowered.size() && lowered[next] != ' ' && !IsAsciiDigit(lowered[next])) ++next;
  // Joins what stands before and after the month: "5 jan 2004" and "january 5 2004" both come down
  // to a day, spaces and a year.
  std::string dayAndYear = lowered.substr(0, namePosition);
  if (next + 1 < lowered.size()) dayAndYear += " " + lowered.substr(next, 10);
  dayAndYear = Trim(dayAndYear);

  int day = 0;
  int year = 0;
  const size_t space = dayAndYear.find(' ');
  if (space != std::string::npos) {
    day = IntegerOrZero(Trim(dayAndYear.substr(0, space)));
    year = IntegerOrZero(Trim(dayAndYear.substr(space + 1, 20)));
  } else {
    day = IntegerOrZero(dayAndYear);
    year = CurrentYear();
  }
  // Handles the year written first: "2004 jan 5" reads as day 2004 and year 5, and is turned round
  // here.
  if (day > 31 && year < 32) std::swap(day, year);
  // A day that could not be read is 0 by now and ends here; one such as 31 in February passes and
  // is left to EncodeDate.
  if (day < 1 || day > 31) return 0;
  return EncodeDate(year, month, day);
}

std::string ExtractFraction(std::string& text) {
  if (text.find('.') == std::string::npos) return {};
  double number = 0;
  if (!TryParseFloat(text, number)) return {};

  // The sign goes on the whole part, or on the fraction when the whole part is 0.
  const bool negative = number < 0;
  number = std::fabs(number);
  double whole = std::trunc(number);
  const double fraction = number - whole;
  double bestError = 1;
  std::string result;
  for (int denominator = 2; denominator <= 12; ++denominator) {
    const double numerator = RoundHalfEven(fraction * denominator);
    const double error = std::fabs(fraction - numerator / denominator);
    // Only a smaller error replaces the result, so the lowest denominator wins: 0.5 is met exactly
    // by 1/2, and 2/4 or 3/6 do not displace it. The starting error of 1 lets the first
    // denominator in.
    if (error >= bestError) continue;
    bestError = error;
    if (numerator == 0)
      result.clear();
    else if (numerator == denominator)
      result = "1";
    else
      result = std::to_string(static_cast<int>(numerator)) + "/" + std::to_string(denominator);
  }
  // The fraction lies nearest to a whole, so it is carried over: 2.99 is closest to 2/2, which
  // leaves 3 and no fraction.
  if (result == "1") {
    result.clear();
    whole += 1;
  }
  char digits[400];
  // A finite double has at most 309 digits before the point, so the buffer holds them.
  char* end = std::to_chars(digits, digits + sizeof digits, std::trunc(whole + 0.1), std::chars_format::fixed, 0).ptr;
  text.assign(digits, end);
  // Decided after the carry, on the final whole part: -0.99 has become 1 and gives "-1", while
  // -0.01 leaves "0" with no fraction and gets no sign.
  if (negative && text != "0") {
    text.insert(0, "-");
  } else if (negative && !result.empty()) {
    result.insert(0, "-");
  }
  return result;
}
