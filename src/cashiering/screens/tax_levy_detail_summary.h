#pragma once

#include <string>
#include <vector>

#include "ground/values/currency.h"

// One levy of a bill as the levy detail lists it.
struct TTaxLevyLine {
  std::string AuthorityCode;
  std::string UITaxCode;
  std::string Description;
  std::string OrigPeriod;
  double MillageRate = 0;
  Currency LevyCurrent;
  Currency PaidCurrent;
};

// A bill's levies per authority, in order of first appearance.
struct TTaxLevyAuthorityTotal {
  std::string AuthorityCode;
  Currency Levy;
  Currency Paid;
};

struct TTaxLevySummary {
  std::vector<TTaxLevyAuthorityTotal> Authorities;
  Currency TotalLevy;
  // The rates of the levies with an amount, each rounded to four decimals.
  double TotalMillage = 0;
};

TTaxLevySummary TaxLevySummary(const std::vector<TTaxLevyLine>& lines);

// The description column: for a denial bill the levy's original period, a
// blank and the description; cut to 29 characters.
std::string TaxLevyDescription(const TTaxLevyLine& line, bool denialBill);
