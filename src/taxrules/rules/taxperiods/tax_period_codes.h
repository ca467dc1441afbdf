#pragma once

#include <string>

// The four-digit year of a period code: its second and third characters,
// above 39 in the 1900s, else in the 2000s; not a number counts as 40.
int TaxPeriodToYear(const std::string& period);

// The years a period code's two digits stand for.
inline constexpr int FirstTaxPeriodYear = 1940;
inline constexpr int LastTaxPeriodYear = 2039;
// Empty for a year a period code can hold; else why not, naming the years
// ("2100 cannot be a tax period's year: its two digits stand for 1940 to 2039.").
std::string TaxPeriodYearRefusal(int year);

// Exactly three characters: an upper-case season letter (W, S, V, and D when
// denial periods are allowed) followed by two digits.
bool IsValidTaxPeriod(const std::string& period, bool allowDenial);
