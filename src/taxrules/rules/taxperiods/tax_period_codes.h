#pragma once

#include <string>

// The four-digit year of a period code: its second and third characters,
// above 39 in the 1900s, else in the 2000s; not a number counts as 40.
int TaxPeriodToYear(const std::string& period);

// Exactly three characters: an upper-case season letter (W, S, V, and D when
// denial periods are allowed) followed by two digits.
bool IsValidTaxPeriod(const std::string& period, bool allowDenial);
