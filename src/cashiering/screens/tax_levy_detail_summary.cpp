/*
 * Adds up a bill's levy lines per authority and over the whole bill, and builds the text of the
 * description column, both from their arguments alone.
 */
#include "cashiering/screens/tax_levy_detail_summary.h"

#include <cmath>

namespace {

constexpr std::size_t LevyDescriptionWidth = 29;

}  // namespace

TTaxLevySummary TaxLevySummary(const std::vector<TTaxLevyLine>& lines) {
  TTaxLevySummary summary;
  for (const TTaxLevyLine& line : lines) {
    TTaxLevyAuthorityTotal* authority = nullptr;
    for (auto& known : summary.Authorities)
      if (known.AuthorityCode == line.AuthorityCode) authority = &known;
    if (!authority) authority = &summary.Authorities.emplace_back(TTaxLevyAuthorityTotal{line.AuthorityCode, {}, {}});
    authority->Levy += line.LevyCurrent;
    authority->Paid += line.PaidCurrent;
    summary.TotalLevy += line.LevyCurrent;
    // A rate of 1.23456 counts as 1.2346, so the total is a sum of four-decimal rates; a line with
    // a zero levy adds no rate.
    if (line.LevyCurrent != Currency()) summary.TotalMillage += std::round(line.MillageRate * 10000) / 10000;
  }
  return summary;
}

std::string TaxLevyDescription(const TTaxLevyLine& line, bool denialBill) {
  const std::string text = denialBill ? line.OrigPeriod + " " + line.Description : line.Description;
  return text.substr(0, LevyDescriptionWidth);
}
