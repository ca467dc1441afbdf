#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "ground/values/currency.h"

// Money texts of the currency edits, in United States formats: parsing what
// a clerk or the program puts into an edit, formatting it back, and the key
// and range rules of typing. Widget-free.

enum TQORRoundMethod { rmDefault, rmUp, rmDown };

// The errors of the money edits with decimals, sign and range rules.
class EQorCurrencyEditExceptionv3 : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// A text that is no amount.
class EInvalidCurrencyStringV3 : public EQorCurrencyEditExceptionv3 {
 public:
  using EQorCurrencyEditExceptionv3::EQorCurrencyEditExceptionv3;
};
// Decimal places outside 0 to 10.
class EInvalidDecimalPlacesV3 : public EQorCurrencyEditExceptionv3 {
 public:
  using EQorCurrencyEditExceptionv3::EQorCurrencyEditExceptionv3;
};

// "<text> is not a valid dollar amount, please reenter the dollar value."
std::string InvalidDollarAmountMessage(std::string_view text);

// A money text as typed or pasted (PlainTypedNumber: "$", a sign or
// parentheses, thousands separators between groups of three, a point, and a
// trailing "%" when `percent`), 0 for a blank text, rounded to ten-thousandths
// with halves to even, never through a double. A text that is no number (one
// the first edits read as another number, "12a34", "4,75", "1e5") or beyond
// the currency's range raises std::runtime_error with
// InvalidDollarAmountMessage of the text as typed.
Currency MoneyTextToCurrency(std::string_view text, bool percent = false);
// The same reading as a floating-point number, for factors with more than
// four decimals; raises EInvalidCurrencyStringV3.
double MoneyTextToDouble(std::string_view text, bool percent = false);

// The first generation's format: two decimals, halves to even ("$1,234.50",
// "($12.00)"). Raises as MoneyTextToCurrency.
std::string FormatMoneyText(std::string_view text);

// How the third generation shows an amount.
struct TQorMoneyFormat {
  int DecimalPlaces = 2;  // 0 to 10
  bool ShowDollarSign = true;
  bool ShowCommas = true;  // only without the dollar sign
  TQORRoundMethod RoundMethod = rmDefault;
  bool BlankIfZero = false;
  // The value is a percent: a typed or pasted "4.75%" reads 4.75.
  bool Percent = false;
};

// Raises EInvalidDecimalPlacesV3 unless decimals is 0 to 10.
void CheckDecimalPlaces(int decimals);

// The value rounded by the method at `decimals` places (0 to 4): rmUp toward
// plus infinity, rmDown toward zero, rmDefault unchanged.
Currency RoundMoney(Currency value, int decimals, TQORRoundMethod method);
// The same for a floating-point value at any number of places.
double RoundMoneyFloat(double value, int decimals, TQORRoundMethod method);

// The third generation's text of an amount text: up to 4 decimals exact, 5 to
// 10 decimals through a double; rounded by the method, then shown with the
// decimals (halves to even), "$" and thousands separators or a plain number.
// Raises EInvalidCurrencyStringV3 for a text that is no amount.
std::string FormatMoneyText(std::string_view text, const TQorMoneyFormat& format);
// The value written as FormatMoneyText shows it.
std::string FormatMoneyValue(Currency value, const TQorMoneyFormat& format);
std::string FormatMoneyFloat(double value, const TQorMoneyFormat& format);

// Bounds in whole units, each in force only when its flag is on. An edit
// without decimals also keeps its value within 32 bits (IntegerRange).
struct TQorMoneyRange {
  bool HasMinValue = false;
  int MinValue = 0;
  bool HasMaxValue = false;
  int MaxValue = 0;
};

bool IsInRange(Currency value, const TQorMoneyRange& range);
// The range with the 32-bit bounds of a count or a year where it sets none.
TQorMoneyRange IntegerRange(TQorMoneyRange range);
// "<text> is out of range: enter an amount from <min> to <max>." (or "of
// <min> or more", "of <max> or less" by the bounds in force).
std::string OutOfRangeMessage(std::string_view text, const TQorMoneyRange& range);
// A partly typed amount as the key filter reads it: digits, signs and "."
// kept, a trailing "-" or "." read with a "0" after it, 0 for an empty text
// or one that is still no number.
Currency ReadTypedAmount(std::string_view text);

// Whether the key filter takes `ch` typed into `text` over the selection
// (start, length): digits, "+", "-" (only at the start, never with a minimum
// of 0 or more), "." (not without decimals, not a second one unless the
// selection covers the first), and only when the resulting amount stays in range.
bool MoneyKeyAccepted(std::string_view text, int selStart, int selLength, char ch, int decimalPlaces,
                      const TQorMoneyRange& range);
