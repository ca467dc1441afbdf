#pragma once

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

// Whether StringtoCurr reads the text as an amount (the same grammar: "$",
// ",", "(" and ")" dropped, then a plain number).
bool IsCurrencyString(std::string_view text);

// 0 for a text that is blank after trimming; otherwise the number, raising
// EConvertError when it is not one.
double StrToFloatOrBlank(std::string_view text);

// Value cut toward zero to `decimals` places (0 to 9).
Currency TruncCurrency(int decimals, Currency value);

// Value rounded to `decimals` places (-37 to 37; negative rounds to tens,
// hundreds...) with halves away from zero.
Currency RoundCurrency(int decimals, Currency value);
