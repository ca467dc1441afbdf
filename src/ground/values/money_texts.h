#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ground/values/currency.h"

// Money texts in United States conventions, whatever the machine's locale:
// "$1,234.50", negatives in parentheses "($1,234.50)".

// The amount with two decimals, the third and fourth decimals rounded away
// with exact halves going to the even cent (0.125 gives "$0.12").
std::string CurToString(Currency value);

// A money text as typed or shown: every "$", ",", "(" and ")" is dropped and
// the rest read as a plain number (blanks around it and a leading sign
// allowed); a text holding both "(" and ")" is negative. A text that does not
// convert, and the empty text, give 0. A negative number inside parentheses
// raises EAssertionFailed.
Currency StringtoCurr(std::string_view text);

// Whether the text, reduced to its digits, "+", "-" and ".", is a number
// ("$1,234.56" and "USD 12" are; "", "abc" and "1.2.3" are not). Other
// characters are ignored, so StringtoCurr may still read such a text as 0.
bool IsCurrencyString(std::string_view text);

// Whether StringtoCurr reads the text as an amount (the same grammar: "$",
// ",", "(" and ")" dropped, then a plain number).
bool IsMoneyText(std::string_view text);

// A number as a clerk types or pastes it into a box of money, a rate, a
// percent or a count, as a plain number ("-1250.5"; the empty text for a
// blank text): blanks around it; a leading "+" or "-", or parentheses around
// a negative; a "$" before the digits, blanks after it; thousands separators
// between groups of three digits; a decimal point; a trailing "%" when
// `percent`. What StringtoCurr reads from such a text is its number. False
// for a text that is no number, which StringtoCurr would read as 0 or as
// another number ("abc", "12a34", "4,75", "1e5", "1/2", "-", "$").
bool PlainTypedNumber(std::string_view text, bool percent, std::string& plain);
// The typed number in ten-thousandths, decimals beyond the fourth rounded
// half to even; a blank text is 0. False for no number and for a number
// beyond the currency's range.
bool TryTypedNumberToCurrency(std::string_view text, bool percent, Currency& value);

// A typed amount as whole dollars of 32 bits (parcel values, investments);
// false for a text that is no number, one with cents (never rounded away)
// or one beyond 32 bits. A blank text is 0.
bool TryTypedWholeDollars(std::string_view text, int32_t& dollars);
// The words refusing a text TryTypedWholeDollars does not take.
std::string WholeDollarsRefusal(std::string_view text);

// 0 for a text that is blank after trimming; otherwise the number, raising
// EConvertError when it is not one.
double StrToFloatOrBlank(std::string_view text);

// Value cut toward zero to `decimals` places (0 to 9).
Currency TruncCurrency(int decimals, Currency value);

// Value rounded to `decimals` places (-37 to 37; negative rounds to tens,
// hundreds...) with halves away from zero.
Currency RoundCurrency(int decimals, Currency value);
