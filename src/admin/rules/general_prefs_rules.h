#pragma once

#include <string>

// What the General page of the user preferences stores.

// The tax unit's code of a "code   name" line: the text before the first
// run of three blanks (all of it when there is none).
std::string TaxUnitCodeOfLine(const std::string& line);

// The payment method kept for a selected key: the key as a whole number, -1
// when nothing is selected or the key is no number.
int PaymentMethodToStore(const std::string& selectedKey);
