#pragma once

#include <string>
#include <vector>

#include "ground/values/currency.h"

class TQvRcptGetdetailResultSet;

// The over/under field of a receipt: change returned, else a refund due,
// else the adjustment with its sign reversed.
struct TTaxReceiptOverUnder {
  std::string Caption;
  Currency Amount;
};
TTaxReceiptOverUnder TaxReceiptOverUnder(Currency changeReturned, Currency overpayment, Currency adjustment);

// What a receipt paid to one taxing unit.
struct TTaxReceiptAuthorityPayment {
  std::string AuthorityCode;
  Currency Paid;
};

// The receipt's payment by taxing unit, in order of first appearance among
// its levy lines, with the sums of the lines' payments and levies.
struct TTaxReceiptDistribution {
  std::vector<TTaxReceiptAuthorityPayment> Authorities;
  Currency TotalPaid;
  Currency TotalLevy;
};
TTaxReceiptDistribution TaxReceiptDistribution(const TQvRcptGetdetailResultSet& lines);

// A millage rate as "0.00000"; empty for 0.
std::string TaxReceiptMillageText(double rate);
