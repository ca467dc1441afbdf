#pragma once

#include <cstdint>
#include <string_view>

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
