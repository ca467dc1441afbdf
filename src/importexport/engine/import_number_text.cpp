/*
 * Reads the text once from left to right and gathers the digits on both sides of the point in one
 * integer, so no digit is lost to floating-point rounding.
 */
#include "importexport/engine/import_number_text.h"

#include <string>

#include "foundation/values/tdatetime.h"
#include "foundation/values/text_basics.h"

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
      // Eighteen digits fit an int64_t, so the multiplication below cannot overflow; leading zeros
      // count too.
      if (++digits > kMaxDigits) throw refuse();
      number.Value = number.Value * 10 + (ch - '0');
      if (point) --number.Scale;
    } else {
      throw refuse();
    }
  }
  // "5." and ".5" pass, while an empty text, "-" and "." are refused here.
  if (digits == 0) throw refuse();
  if (negative) number.Value = -number.Value;
  return number;
}
