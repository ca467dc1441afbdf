/*
 * Turns money texts into Currency values and back, and rounds such values. There are two ways in:
 * the lenient one strips money characters wherever they stand, while the typed one checks their
 * positions in PlainTypedNumber and yields a plain number. Both end in TryReadAmount, which does
 * the decimal arithmetic in 128-bit integers, so no binary floating point touches an amount. The
 * typed functions report refusal by returning false, whereas StringtoCurr turns unreadable text
 * into 0.
 */
#include "ground/values/money_texts.h"

#include <cstdint>

#include "ground/values/number_texts.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/regional_formats.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"

namespace {

// Reads an optional sign, digits and an optional "." with decimals; decimals
// beyond the fourth are rounded half to even.
bool TryReadAmount(std::string_view untrimmed, Currency& result) {
  const std::string trimmed = Trim(untrimmed);
  // A view into trimmed, which therefore has to stay alive until the loop is done.
  std::string_view text = trimmed;
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  __int128 value = 0;
  __int128 scale = 1;
  int digits = 0;
  int decimals = 0;
  bool point = false;
  bool droppedNonZero = false;  // a decimal beyond MaxDecimals that was not 0
  constexpr int MaxDecimals = 30;
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      // After 30 decimals value and scale stop growing. Later digits still count for ties: 0.00005
      // followed by zeros and a far-off 1 lies just above the half, so it gives 0.0001 and not the
      // even 0.0000.
      if (point && decimals == MaxDecimals) {
        droppedNonZero = droppedNonZero || c != '0';
        continue;
      }
      // Keeps the arithmetic below within 128 bits. One more digit takes value to about 2^104 at
      // most; the extra tie digit and the scaling by 10,000 then bring it to about 2^121.
      if (value > (static_cast<__int128>(1) << 100)) return false;
      value = value * 10 + (c - '0');
      if (point) {
        scale *= 10;
        ++decimals;
      }
    } else {
      return false;
    }
  }
  if (digits == 0) return false;
  // The dropped decimals only decide a tie in the rounding: one more digit
  // above 0 stands for them.
  if (droppedNonZero) {
    value = value * 10 + 1;
    scale *= 10;
  }
  try {
    // The magnitude is rounded before the sign is applied; half-even rounding is symmetric, so the
    // result is the same. For 1.25, value is 125 and scale 100, which gives raw 12500.
    const __int128 raw = static_cast<__int128>(RoundedDivide(value * Currency::Scale, scale, RoundingMode::HalfEven));
    result = Currency::FromRaw(static_cast<int64_t>(negative ? -raw : raw));
  } catch (const ECurrencyOverflow&) {
    return false;
  }
  return true;
}

// The amount of a money text with "$", "," and the parentheses dropped.
bool TryReadMoneyText(std::string_view text, Currency& result) {
  std::string rest(text);
  StripChars(rest, "$,()");
  return TryReadAmount(rest, result);
}

// Digits with thousands separators between groups of three, then an
// optional decimal point and decimals; `pos` ends after them.
bool ReadGroupedDigits(std::string_view text, size_t& pos, std::string& whole, std::string& fraction) {
  bool grouped = false;
  size_t groupLength = 0;
  for (; pos < text.size() && (IsAsciiDigit(text[pos]) || text[pos] == ','); ++pos) {
    if (text[pos] != ',') {
      whole += text[pos];
      ++groupLength;
      continue;
    }
    // The first group may have one to three digits, each later one exactly three. In 1,234 the
    // comma comes after one digit and passes; 1234,567 fails on its group of four, and 12,,345 on
    // its empty group.
    if (whole.empty() || (groupLength != 3 && (grouped || groupLength > 3))) return false;
    grouped = true;
    groupLength = 0;
  }
  // The last group has no comma after it to trigger the check, so it is checked here; this is what
  // refuses 4,75.
  if (grouped && groupLength != 3) return false;
  if (pos < text.size() && text[pos] == '.')
    for (++pos; pos < text.size() && IsAsciiDigit(text[pos]); ++pos) fraction += text[pos];
  return !(whole.empty() && fraction.empty());
}

}  // namespace

bool PlainTypedNumber(std::string_view text, bool percent, std::string& plain) {
  plain.clear();
  std::string rest = Trim(text);
  if (rest.empty()) return true;
  bool percentTaken = false;
  // Called before and after the parentheses are removed, so that both (5)% and (5%) are read;
  // percentTaken lets only one sign through, and 5%% is refused.
  const auto takePercent = [&] {
    if (!percent || percentTaken || rest.empty() || rest.back() != '%') return;
    rest = Trim(std::string_view(rest).substr(0, rest.size() - 1));
    percentTaken = true;
  };
  takePercent();
  bool negative = false;
  if (rest.size() >= 2 && rest.back() == ')') {
    if (rest.front() == '(') {
      rest = Trim(std::string_view(rest).substr(1, rest.size() - 2));
      negative = true;
    } else if (rest.rfind("$(", 0) == 0) {
      rest = "$" + rest.substr(2, rest.size() - 3);
      negative = true;
    }
  }
  takePercent();
  size_t pos = 0;
  // Parentheses count as the sign, so (-5) is refused. Otherwise sign and dollar may come in
  // either order, each once: -$5 and $-5 both give -5.
  bool signed_ = negative, dollar = false;
  while (pos < rest.size()) {
    if (!signed_ && (rest[pos] == '+' || rest[pos] == '-')) {
      signed_ = true;
      negative = rest[pos++] == '-';
    } else if (!dollar && rest[pos] == '$') {
      dollar = true;
      for (++pos; pos < rest.size() && rest[pos] == ' '; ++pos) {
      }
    } else {
      break;
    }
  }
  std::string whole, fraction;
  // Anything left after the number, such as the letter in 12a34, makes the whole text invalid.
  if (!ReadGroupedDigits(rest, pos, whole, fraction) || pos != rest.size()) return false;
  // A missing whole part becomes 0 and a bare point is dropped: .5 gives 0.5, and 5. gives 5. With
  // ($1,250.50) the result is -1250.50.
  plain = (negative ? "-" : "") + (whole.empty() ? std::string("0") : whole) +
          (fraction.empty() ? std::string() : "." + fraction);
  return true;
}

bool TryTypedNumberToCurrency(std::string_view text, bool percent, Currency& value) {
  std::string plain;
  if (!PlainTypedNumber(text, percent, plain)) return false;
  if (plain.empty()) {
    value = Currency();
    return true;
  }
  return TryReadAmount(plain, value);
}

bool TryTypedWholeDollars(std::string_view text, int32_t& dollars) {
  Currency value;
  if (!TryTypedNumberToCurrency(text, false, value)) return false;
  if (value != value.Round(0, RoundingMode::TowardZero)) return false;
  // Checked while still a Currency, because the cast below would silently change a number beyond
  // 32 bits.
  if (value > Currency::FromUnits(INT32_MAX) || value < Currency::FromUnits(INT32_MIN)) return false;
  dollars = static_cast<int32_t>(value.Units());
  return true;
}

std::string WholeDollarsRefusal(std::string_view text) {
  const std::string typed(Trim(text));
  Currency value;
  // Only a readable amount with cents gets the specific message; a whole number beyond 32 bits
  // falls through to the general one.
  if (TryTypedNumberToCurrency(text, false, value) && value != value.Round(0, RoundingMode::TowardZero))
    return "'" + typed + "' is not a whole number of dollars: this field takes no cents.";
  return "'" + typed + "' is not a valid amount";
}

std::string CurToString(Currency value) {
  return FormatCurrencyText(value, 2);
}

Currency StringtoCurr(std::string_view text) {
  const bool parenthesised = text.find('(') != std::string_view::npos && text.find(')') != std::string_view::npos;
  Currency value;
  if (!TryReadMoneyText(text, value)) return Currency();
  if (!parenthesised) return value;
  const Currency negated = -value;
  // The parentheses already negate, so (5) gives -5, while (-5) would come out positive and is
  // refused with the exception.
  if (negated > Currency()) throw EAssertionFailed("Assertion failure");
  return negated;
}

bool IsCurrencyString(std::string_view text) {
  std::string reduced;
  for (char c : text)
    if (IsAsciiDigit(c) || c == '+' || c == '-' || c == '.') reduced += c;
  // A number: one leading sign at most, digits with at most one point.
  std::string_view rest = reduced;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) rest.remove_prefix(1);
  bool point = false;
  bool digit = false;
  for (char c : rest) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (IsAsciiDigit(c)) {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

bool IsMoneyText(std::string_view text) {
  Currency ignored;
  return TryReadMoneyText(text, ignored);
}

double StrToFloatOrBlank(std::string_view text) {
  if (Trim(text).empty()) return 0;
  double value = 0;
  if (!TryParseFloat(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

Currency TruncCurrency(int decimals, Currency value) {
  if (decimals < 0 || decimals > 9) throw std::invalid_argument("TruncCurrency: decimals must be 0 to 9");
  // Currency holds four decimals, so cutting at four or more places changes nothing.
  return decimals >= 4 ? value : value.Round(decimals, RoundingMode::TowardZero);
}

Currency RoundCurrency(int decimals, Currency value) {
  if (decimals < -37 || decimals > 37) throw std::invalid_argument("RoundCurrency: decimals must be -37 to 37");
  if (decimals >= 4) return value;
  // A step beyond the range of Currency rounds every amount to 0.
  if (4 - decimals > 19) return Currency();
  // The step is the size of the last kept place in raw units. Rounding 1.25 to one decimal divides
  // raw 12500 by 1000, takes 12.5 to 13 and multiplies back to 13000, which is 1.3.
  const __int128 step = PowerOfTen(4 - decimals);
  const __int128 units = RoundedDivide(value.Raw(), step, RoundingMode::HalfAwayFromZero);
  // Rounding up can leave the 64-bit range: with decimals at -15 the step is 10^19, already more
  // than an int64_t holds, hence the checked narrowing.
  return Currency::FromRaw(CheckedNarrow(units * step));
}
