/*
 * Works out which years a parcel report covers and removes the tax year from a sort order, with
 * plain functions that share no state.
 */
#include "reports/rules/parcels/parcel_report_years.h"

#include <cctype>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_utils.h"

int ParcelReportYear(int taxYear, int serverYear, const std::string& defaultTaxPeriod) {
  if (taxYear != 0) return taxYear;
  const std::string period = Trim(defaultTaxPeriod);
  if (period.size() < 3) return serverYear;
  const char tens = period[1];
  const char ones = period[2];
  if (!std::isdigit(static_cast<unsigned char>(tens)) || !std::isdigit(static_cast<unsigned char>(ones)))
    return serverYear;
  // "W07" gives 0 * 10 + 7 = 7, which is below 50 and so becomes 2007.
  const int twoDigits = (tens - '0') * 10 + (ones - '0');
  return (twoDigits < 50 ? 2000 : 1900) + twoDigits;
}

std::pair<int, int> ParcelSummaryYears(int year, bool multiYears, bool askedNumber, const std::string& numberText) {
  if (!multiYears) return {year, year};
  if (!askedNumber) return {year - 3, year};
  int count = WholeNumberOr0(numberText);
  if (count < 1) count = 1;
  // The report year itself counts: 3 years up to 2024 start at 2024 - 3 + 1 = 2022.
  return {year - count + 1, year};
}

std::string OrderWithoutTaxYear(std::string orderBy) {
  orderBy = LowerCase(orderBy);
  // Each form takes its comma along, so "parcelnbr, taxyear" leaves "parcelnbr" with no stray
  // separator.
  for (const char* item : {"taxyear,", ",taxyear", ", taxyear"}) {
    const std::string text = item;
    const size_t at = orderBy.find(text);
    if (at != std::string::npos) orderBy.erase(at, text.size());
    orderBy = Trim(orderBy);
  }
  return orderBy;
}
