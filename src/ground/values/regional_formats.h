#pragma once

#include <string>
#include <string_view>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// The regional formats of screens and printed output. They follow United
// States conventions whatever the machine's locale.

// The currency format with decimals (0 to 4) decimal places, rounded with
// exact halves to the even neighbour: "$1,234.50", negative "($1,234.50)".
std::string FormatCurrencyText(Currency value, int decimals);
// The short date format: month and day of two digits, a four-digit year ("01/05/2004").
std::string FormatShortDate(TDateTime date);
// "Jan" to "Dec" for the months 1 to 12.
std::string_view ShortMonthName(int month);
