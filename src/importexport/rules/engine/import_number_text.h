#pragma once

#include <cstdint>
#include <string_view>

#include "ground/values/currency.h"

// A decimal number of a delivered file: the digits as one integer and the
// power of ten they are scaled by ("-12.50" is -1250 at scale -2).
struct TImportNumber {
  int64_t Value = 0;
  int Scale = 0;
};

// Reads an optional sign, digits and an optional "." with more digits, "."
// being the decimal point whatever the locale. Raises EConvertError for any
// other text and for more digits than 18.
TImportNumber ParseImportNumber(std::string_view text);

// The double nearest the decimal number, whatever its scale (rates, factors).
double DecimalValue(const TImportNumber& number);
// A decimal number of any scale, blanks around it allowed; raises
// EConvertError naming the field for any other text.
double DecimalNumber(std::string_view text, std::string_view field);

// Money of a delivered file is whole cents: answers the amount, or raises
// EConvertError naming the field when it holds a fraction of a cent.
Currency WholeCents(const Currency& amount, std::string_view field);
