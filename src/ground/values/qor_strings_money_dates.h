#pragma once

#include <string>
#include <string_view>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// Money, date and number texts of the screens.

// Whole dollars in the currency format, exact halves to the even dollar:
// "$1,234" for 1234.50, "$1,236" for 1235.50, "($5)" for -5.
std::string DollarToStr(Currency value);
// Whole dollars from a money text: "-123", "-$123" and "(123)" give -123,
// "$1,234.49" gives 1234, exact halves go to the even dollar. A blank text or
// one without digits gives 0. A text that does not read as a number in the
// 32-bit range raises EConvertError "<kept characters> Invalid Dollar Amount".
int StrToDollar(std::string_view text);
// The empty text for the date 0, otherwise the short date.
std::string FormatDateOrBlank(TDateTime date);
// Reads a date written with a month name ("5 Jan 2004", "January 5 2004",
// "2004 Jan 5"); 0 when no month name occurs or the day is not 1 to 31. A
// day without a year is in the current year; an impossible date raises
// EConvertError. A comma after the day makes it unreadable ("Jan 5, 2004" gives 0).
TDateTime AlphaMonthStrToDate(std::string_view text);
// Splits a decimal number into its whole part, left in text, and the nearest
// fraction of denominator 2 to 12, returned: "2.5" leaves "2" and returns
// "1/2"; "2.99" leaves "3" and returns the empty text. A negative number keeps
// its sign on the whole part ("-2.5" leaves "-2", returns "1/2"), or on the
// fraction when the whole part is 0 ("-0.5" leaves "0", returns "-1/2"). A text
// without "." or that is not a number is left alone and gives the empty text.
std::string ExtractFraction(std::string& text);
