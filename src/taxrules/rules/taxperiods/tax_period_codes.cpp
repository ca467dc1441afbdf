/*
 * Turns the two digits of a period code into a year, and checks codes and years against the range
 * those digits can express.
 */
#include "taxrules/rules/taxperiods/tax_period_codes.h"

#include <cctype>

int TaxPeriodToYear(const std::string& period) {
  // The starting value 40 gives 1940 for a code without two readable digits. W39 gives 2039 and
  // W40 gives 1940.
  int number = 40;
  if (period.size() >= 3 && std::isdigit(static_cast<unsigned char>(period[1])) &&
      std::isdigit(static_cast<unsigned char>(period[2])))
    number = (period[1] - '0') * 10 + (period[2] - '0');
  return number > 39 ? 1900 + number : 2000 + number;
}

bool IsValidTaxPeriod(const std::string& period, bool allowDenial) {
  // The length is tested first, so the indexing below stays within the string.
  if (period.size() != 3) return false;
  const char season = period[0];
  const bool seasonOK = season == 'W' || season == 'S' || season == 'V' || (allowDenial && season == 'D');
  return seasonOK && std::isdigit(static_cast<unsigned char>(period[1])) &&
         std::isdigit(static_cast<unsigned char>(period[2]));
}

std::string TaxPeriodYearRefusal(int year) {
  if (year >= FirstTaxPeriodYear && year <= LastTaxPeriodYear) return "";
  return std::to_string(year) + " cannot be a tax period's year: its two digits stand for " +
         std::to_string(FirstTaxPeriodYear) + " to " + std::to_string(LastTaxPeriodYear) + ".";
}
