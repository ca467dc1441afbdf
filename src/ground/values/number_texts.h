#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Locale-free number texts: "." is always the decimal separator.

// The general decimal form of a double: up to 15 significant digits, no
// trailing zeros, the exponent form ("1.5E20", "5E-6") only when the value has
// more than 15 digits before the point or is below 0.00001.
std::string FormatGeneralFloat(double value);

// A floating-point number: optional blanks, an optional sign, digits with an
// optional "." and an optional exponent ("1.5", "-.5", "2E3", " 7 ").
bool TryParseFloat(std::string_view text, double& result);

// A whole number: optional blanks, an optional sign and decimal digits, within
// the range of int64_t.
bool TryParseInteger(std::string_view text, int64_t& result);
