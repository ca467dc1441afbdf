/*
 * Works out the figures and texts a tax receipt shows: its over/under field, its payments per
 * taxing unit with their totals, and its millage rates.
 */
#include "cashiering/screens/tax_receipt_amounts.h"

#include <cstdio>

#include "data/procedures/procedure_results.h"

TTaxReceiptOverUnder TaxReceiptOverUnder(Currency changeReturned, Currency overpayment, Currency adjustment) {
  if (changeReturned != Currency()) return {"Counter Change:", changeReturned};
  if (overpayment != Currency()) return {"Refund Due:", overpayment};
  // An adjustment of -5.00 reads "Over Adjustment:" 5.00 and one of 5.00 reads "Under Adjustment:"
  // -5.00. This line is reached only when change and overpayment are both zero.
  return {adjustment < Currency() ? "Over Adjustment:" : "Under Adjustment:", -adjustment};
}

TTaxReceiptDistribution TaxReceiptDistribution(const TQvRcptGetdetailResultSet& lines) {
  TTaxReceiptDistribution result;
  for (int i = 0; i < lines.Count(); ++i) {
    const TQvRcptGetdetailResult& line = *lines.GetItem(i);
    TTaxReceiptAuthorityPayment* authority = nullptr;
    for (auto& known : result.Authorities)
      if (known.AuthorityCode == line.PAYDTLAUTHORITYCODE) authority = &known;
    // The pointer is used only within this pass, as a later emplace_back may move the entries.
    if (!authority) authority = &result.Authorities.emplace_back(TTaxReceiptAuthorityPayment{line.PAYDTLAUTHORITYCODE, {}});
    authority->Paid += line.PAYDTLPAYMENT;
    result.TotalPaid += line.PAYDTLPAYMENT;
    result.TotalLevy += line.PAYDTLLEVY_CURRENT;
  }
  return result;
}

std::string TaxReceiptMillageText(double rate) {
  if (rate == 0) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.5f", rate);
  return text;
}
