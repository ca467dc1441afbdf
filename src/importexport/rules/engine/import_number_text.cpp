/*
 * Reads decimal text into an integer and a power of ten, so the digits stay exact until
 * DecimalValue turns them into a double. DecimalNumber chains the two and puts the field name
 * before the parser's error. WholeCents checks an amount that is already a Currency.
 */
#include "importexport/rules/engine/import_number_text.h"

#include <charconv>
#include <string>

#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"

namespace {

constexpr int64_t kCentRaw = Currency::Scale / 100;

}  // namespace

TImportNumber ParseImportNumber(std::string_view text) {
  auto refuse = [&]() { return EConvertError("'" + std::string(text) + "' is not a valid number"); };
  constexpr int kMaxDigits = 18;
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  TImportNumber number;
  int digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '.' && !point) {
      point = true;
    } else if (IsAsciiDigit(ch)) {
      // Leading zeros count too. Eighteen digits reach at most 999999999999999999, which int64_t
      // holds, so the next line cannot overflow.
      if (++digits > kMaxDigits) throw refuse();
      number.Value = number.Value * 10 + (ch - '0');
      // "0.075" ends as 75 at scale -3.
      if (point) --number.Scale;
    } else {
      throw refuse();
    }
  }
  // Refuses "", "-" and "."; "5." passes with scale 0.
  if (digits == 0) throw refuse();
  if (negative) number.Value = -number.Value;
  return number;
}

double DecimalValue(const TImportNumber& number) {
  // The shortest exact text of the number, read back correctly rounded.
  const std::string text = std::to_string(number.Value) + "e" + std::to_string(number.Scale);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

double DecimalNumber(std::string_view text, std::string_view field) {
  try {
    return DecimalValue(ParseImportNumber(Trim(text)));
  } catch (const EConvertError& error) {
    throw EConvertError(std::string(field) + ": " + error.what());
  }
}

Currency WholeCents(const Currency& amount, std::string_view field) {
  // A negative amount leaves a negative remainder, so comparing with zero covers both signs.
  if (amount.Raw() % kCentRaw != 0)
    throw EConvertError(std::string(field) + ": '" + amount.ToString() + "' is not a whole number of cents");
  return amount;
}
