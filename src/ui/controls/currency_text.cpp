/*
 * Reads money texts into amounts, rounds and dresses amounts for display, and judges a typed key
 * by the text it would leave. The strict readers raise for a text that is no amount, while
 * ReadTypedAmount gives a value for any text, because a text in mid-typing is often incomplete.
 * Formatting stays in Currency, which counts ten-thousandths, up to four decimals and goes through
 * double beyond that. Both routes end in DressNumber. Nothing is kept between calls: format and
 * range come with each one.
 */
#include "ui/controls/currency_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "ground/values/money_texts.h"
#include "ground/values/regional_formats.h"
#include "ground/values/text_basics.h"

namespace {

bool IsMoneyChar(char ch) { return IsAsciiDigit(ch) || ch == '+' || ch == '-' || ch == '.'; }

std::string KeptMoneyChars(std::string_view text) {
  std::string kept;
  for (const char ch : text)
    if (IsMoneyChar(ch)) kept += ch;
  return kept;
}

// A decimal number: an optional sign, digits with at most one ".", at least one digit.
struct TDecimalText {
  bool Negative = false;
  std::string Whole;
  std::string Fraction;
};

// Succeeds only when the whole text is used up, so a second point or a sign after the first
// character fails. "5." and ".5" pass, "." and "-" do not. The parts are appended to, so number
// must come in fresh.
bool ReadDecimalText(std::string_view text, TDecimalText& number) {
  size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) number.Negative = text[pos++] == '-';
  while (pos < text.size() && IsAsciiDigit(text[pos])) number.Whole += text[pos++];
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && IsAsciiDigit(text[pos])) number.Fraction += text[pos++];
  }
  return pos == text.size() && !(number.Whole.empty() && number.Fraction.empty());
}

// The number in ten-thousandths, halves to even; false when it does not fit.
bool DecimalToCurrency(const TDecimalText& number, Currency& value) {
  __int128 raw = 0;
  for (const char digit : number.Whole) {
    raw = raw * 10 + (digit - '0');
    // Checked at each digit so that a very long text cannot overflow the 128-bit total.
    if (raw > INT64_MAX) return false;
  }
  // Padding to four digits gives the fraction its weight: "12.5" has the fraction "5000" and
  // becomes 125000.
  std::string fraction = number.Fraction.substr(0, 4);
  fraction.resize(4, '0');
  for (const char digit : fraction) raw = raw * 10 + (digit - '0');
  // The half is decided on the digits themselves, with the sign still off, so negatives round like
  // positives. 0.00005 stays at raw 0, which is even, while 0.00015 goes from raw 1 to 2.
  if (number.Fraction.size() > 4) {
    const std::string rest = number.Fraction.substr(4);
    const bool aboveHalf = rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool exactHalf = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (exactHalf && raw % 2 != 0)) ++raw;
  }
  // A whole part that passed the check above can still be too large once scaled: 922337203685478
  // times 10000 exceeds INT64_MAX.
  if (raw > INT64_MAX) return false;
  value = Currency::FromRaw(static_cast<int64_t>(number.Negative ? -raw : raw));
  return true;
}

// Expects plain digits with an optional leading "-" and point. A comma goes before a digit when
// the count of whole digits from it to the point is a multiple of three, and never before the
// first: "-1234567.5" becomes "-1,234,567.5".
std::string WithCommas(const std::string& plain) {
  const size_t digitsStart = !plain.empty() && plain.front() == '-' ? 1 : 0;
  size_t wholeEnd = plain.find('.');
  if (wholeEnd == std::string::npos) wholeEnd = plain.size();
  std::string result = plain.substr(0, digitsStart);
  for (size_t at = digitsStart; at < wholeEnd; ++at) {
    if (at > digitsStart && (wholeEnd - at) % 3 == 0) result += ',';
    result += plain[at];
  }
  return result + plain.substr(wholeEnd);
}

// "$" and thousands separators, negatives in parentheses; or the plain number.
std::string DressNumber(std::string plain, const TQorMoneyFormat& format) {
  if (!format.ShowDollarSign) return format.ShowCommas ? WithCommas(plain) : plain;
  const bool negative = plain.front() == '-';
  if (negative) plain.erase(0, 1);
  const std::string amount = "$" + WithCommas(plain);
  return negative ? "(" + amount + ")" : amount;
}

}  // namespace

std::string InvalidDollarAmountMessage(std::string_view text) {
  return std::string(text) + " is not a valid dollar amount, please reenter the dollar value.";
}

Currency MoneyTextToCurrency(std::string_view text, bool percent) {
  Currency value;
  if (!TryTypedNumberToCurrency(text, percent, value)) throw std::runtime_error(InvalidDollarAmountMessage(Trim(text)));
  return value;
}

double MoneyTextToDouble(std::string_view text, bool percent) {
  std::string plain;
  if (!PlainTypedNumber(text, percent, plain)) throw EInvalidCurrencyStringV3(InvalidDollarAmountMessage(Trim(text)));
  // An accepted text with nothing in it counts as 0.
  if (plain.empty()) return 0;
  double value = 0;
  const char* start = plain.data() + (plain.front() == '-' ? 1 : 0);
  // from_chars ignores the locale, so the point is the decimal separator on any machine.
  std::from_chars(start, plain.data() + plain.size(), value);
  return plain.front() == '-' ? -value : value;
}

std::string FormatMoneyText(std::string_view text) {
  return FormatCurrencyText(MoneyTextToCurrency(text), 2);
}

void CheckDecimalPlaces(int decimals) {
  if (decimals < 0 || decimals > 10)
    throw EInvalidDecimalPlacesV3("Decimal places must be 0 to 10, not " + std::to_string(decimals) + ".");
}

// rmDefault leaves the value as it is, because FormatMoneyValue then rounds halves to even when it
// writes the digits.
Currency RoundMoney(Currency value, int decimals, TQORRoundMethod method) {
  switch (method) {
    case rmUp:
      return value.Round(decimals, RoundingMode::Up);
    case rmDown:
      return value.Round(decimals, RoundingMode::TowardZero);
    case rmDefault:
      break;
  }
  return value;
}

// Shifts the wanted decimals in front of the point, cuts there and shifts back. rmUp goes toward
// positive infinity, so at two decimals 1.234 gives 1.24 and -1.239 gives -1.23.
double RoundMoneyFloat(double value, int decimals, TQORRoundMethod method) {
  if (method == rmDefault) return value;
  const double factor = std::pow(10.0, decimals);
  const double scaled = value * factor;
  return (method == rmUp ? std::ceil(scaled) : std::trunc(scaled)) / factor;
}

std::string FormatMoneyValue(Currency value, const TQorMoneyFormat& format) {
  CheckDecimalPlaces(format.DecimalPlaces);
  if (format.DecimalPlaces > 4) return FormatMoneyFloat(value.ToDouble(), format);
  const Currency rounded = RoundMoney(value, format.DecimalPlaces, format.RoundMethod);
  // Tested after rmUp or rmDown has been applied: 0.004 at two decimals under rmDown is already
  // zero here and shows blank.
  if (format.BlankIfZero && rounded.IsZero()) return "";
  return DressNumber(rounded.ToFixed(format.DecimalPlaces, RoundingMode::HalfEven), format);
}

std::string FormatMoneyFloat(double value, const TQorMoneyFormat& format) {
  CheckDecimalPlaces(format.DecimalPlaces);
  const double rounded = RoundMoneyFloat(value, format.DecimalPlaces, format.RoundMethod);
  if (format.BlankIfZero && rounded == 0) return "";
  // The largest double has 309 whole digits. With a sign, a point and at most ten decimals it
  // fits, which relies on the check of DecimalPlaces above.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed,
                                    format.DecimalPlaces);
  std::string plain(buffer, result.ptr);
  // A small negative can print as "-0.00000". The sign is dropped so that a zero is not put in
  // parentheses.
  if (plain.front() == '-' && plain.find_first_not_of("-0.") == std::string::npos) plain.erase(0, 1);
  return DressNumber(plain, format);
}

std::string FormatMoneyText(std::string_view text, const TQorMoneyFormat& format) {
  CheckDecimalPlaces(format.DecimalPlaces);
  if (format.DecimalPlaces > 4) return FormatMoneyFloat(MoneyTextToDouble(text, format.Percent), format);
  Currency value;
  try {
    value = MoneyTextToCurrency(text, format.Percent);
  } catch (const std::runtime_error& error) {
    // Turned into the exception the double route raises, so callers catch one type whatever the
    // number of decimals.
    throw EInvalidCurrencyStringV3(error.what());
  }
  return FormatMoneyValue(value, format);
}

// Both bounds are inclusive and in whole units, and a bound counts only while its flag is set.
bool IsInRange(Currency value, const TQorMoneyRange& range) {
  return (!range.HasMaxValue || value <= Currency::FromUnits(range.MaxValue)) &&
         (!range.HasMinValue || value >= Currency::FromUnits(range.MinValue));
}

// Bounds already set are kept and only the open ones are filled: a range with just a minimum of 0
// becomes 0 to 2147483647.
TQorMoneyRange IntegerRange(TQorMoneyRange range) {
  if (!range.HasMinValue) range.MinValue = std::numeric_limits<int>::min();
  if (!range.HasMaxValue) range.MaxValue = std::numeric_limits<int>::max();
  range.HasMinValue = range.HasMaxValue = true;
  return range;
}

// Needs at least one bound set, as the last wording names MaxValue without looking at its flag.
std::string OutOfRangeMessage(std::string_view text, const TQorMoneyRange& range) {
  const std::string low = std::to_string(range.MinValue), high = std::to_string(range.MaxValue);
  const std::string limits = range.HasMinValue && range.HasMaxValue ? "from " + low + " to " + high
                             : range.HasMinValue                    ? "of " + low + " or more"
                                                                    : "of " + high + " or less";
  return std::string(text) + " is out of range: enter an amount " + limits + ".";
}

Currency ReadTypedAmount(std::string_view text) {
  std::string kept = KeptMoneyChars(text);
  // A sign or point just typed has no digits after it yet. The added zero lets "-" read as "-0"
  // and "12." as "12.0".
  if (!kept.empty() && (kept.back() == '-' || kept.back() == '.')) kept += '0';
  TDecimalText number;
  if (kept.empty() || !ReadDecimalText(kept, number)) return Currency();
  Currency value;
  // An amount too large to hold becomes the extreme on its side, so that it still fails a range
  // check against a bound there.
  if (!DecimalToCurrency(number, value)) return number.Negative ? Currency::Min() : Currency::Max();
  return value;
}

// The key is tried out on a copy, replacing the selection. With "99", the caret at the end and a
// maximum of 500, a "9" would give 999 and is refused. selStart must lie within the text, or
// replace throws std::out_of_range.
bool MoneyKeyAccepted(std::string_view text, int selStart, int selLength, char ch, int decimalPlaces,
                      const TQorMoneyRange& range) {
  if (!IsMoneyChar(ch)) return false;
  // A minus is taken only at the very start, and not when the minimum already rules out negatives.
  if (ch == '-' && (selStart != 0 || (range.HasMinValue && range.MinValue >= 0))) return false;
  if (ch == '.') {
    if (decimalPlaces == 0) return false;
    // A second point is accepted only if the selection covers the existing one, which the key then
    // replaces.
    const size_t point = text.find('.');
    if (point != std::string_view::npos &&
        !(static_cast<int>(point) >= selStart && static_cast<int>(point) < selStart + selLength))
      return false;
  }
  std::string result(text);
  result.replace(static_cast<size_t>(selStart), static_cast<size_t>(selLength), 1, ch);
  return IsInRange(ReadTypedAmount(result), range);
}
