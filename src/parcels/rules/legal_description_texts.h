#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The tax years a legal description serves: the year after its as-of year,
// then "-Current" for the last description or "-" and the next one's as-of
// year (alone when that year is the as-of year or the one after, or when
// the current year has not reached it). Empty for no selection.
std::string LegalTaxYearsText(const std::vector<int32_t>& asOfYears, int selected, int32_t currentYear);
// The last tax year of the label: its last four digits, or the year before
// `currentYear` for "-Current".
int32_t LegalLastTaxYear(const std::string& taxYears, int32_t currentYear);
// The date part of a "2006 - 03/01/2005" line: the text after its first "-", trimmed.
std::string LegalLineDate(const std::string& line);
