#pragma once

#include <string>

#include "ground/values/currency.h"

// The amount with `decimals` places and thousands separators, a leading "-"
// when negative ("#,###,##0.00" for two places): 1234.5 gives "1,234.50".
std::string FormatGroupedNumber(Currency value, int decimals);

// The property type of the class: "Real", "Personal", "Exempt", or the
// type's own text; empty without a class row.
std::string ParcelTypeOfClass(const std::string& propertyClass);
