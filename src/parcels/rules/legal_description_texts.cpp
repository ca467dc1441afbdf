/*
 * Builds the tax-year label of a legal description from its as-of years, reads the last year back
 * out of such a label, and takes the date out of a description line; writer and reader share one
 * suffix constant.
 */
#include "parcels/rules/legal_description_texts.h"

#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"

namespace {
constexpr const char* CurrentSuffix = "-Current";
}

std::string LegalTaxYearsText(const std::vector<int32_t>& asOfYears, int selected, int32_t currentYear) {
  if (selected < 0 || selected >= static_cast<int>(asOfYears.size())) return {};
  const int32_t asOfYear = asOfYears[selected];
  const std::string first = std::to_string(asOfYear + 1);
  if (currentYear < asOfYear + 1) return first;
  if (selected == static_cast<int>(asOfYears.size()) - 1) return first + CurrentSuffix;
  const int32_t next = asOfYears[selected + 1];
  // As-of years 2005 and 2008 give "2006-2008" for the first; 2005 and 2006 give "2006" alone
  // instead of "2006-2006".
  if (next == asOfYear || next == asOfYear + 1) return first;
  return first + "-" + std::to_string(next);
}

int32_t LegalLastTaxYear(const std::string& taxYears, int32_t currentYear) {
  const std::string suffix = CurrentSuffix;
  if (taxYears.size() >= suffix.size() && taxYears.compare(taxYears.size() - suffix.size(), suffix.size(), suffix) == 0)
    return currentYear - 1;
  int64_t year = 0;
  // "2006-2008" gives 2008; a label that is too short or does not end in a number gives 0.
  if (taxYears.size() < 4 || !TryParseInteger(taxYears.substr(taxYears.size() - 4), year)) return 0;
  return static_cast<int32_t>(year);
}

std::string LegalLineDate(const std::string& line) {
  const auto dash = line.find('-');
  return dash == std::string::npos ? std::string() : Trim(line.substr(dash + 1));
}
