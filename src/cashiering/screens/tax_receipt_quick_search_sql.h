#pragma once

#include <string>

// What the receipts quick search's controls hold.
struct TTaxReceiptSearchCriteria {
  std::string BeginAcntDate;  // as typed
  std::string EndAcntDate;
  std::string BeginReceiptNbr;  // packed
  std::string EndReceiptNbr;
  std::string ParcelNbr;       // the masked edit's text
  std::string BlankParcelNbr;  // the edit's text with nothing typed
  std::string Season;
  std::string Year;
};

// The receipt type that lists every receipt.
inline constexpr const char* AllReceiptTypes = "A";

// The WHERE text over QV_JXTAXRECEIPTS without the receipt-type condition
// and without a leading "and"; empty without criteria. Every value is
// rendered by its column's domain. A date that is not a date raises
// EConvertError with the date edit's message.
std::string BuildTaxReceiptSearchWhere(const TTaxReceiptSearchCriteria& criteria);

// The receipt-type condition added to a WHERE text without one: nothing for
// "A" or no type, "1=1" when both are empty.
std::string WithTaxReceiptType(const std::string& whereWithoutType, const std::string& receiptType);

// The criteria the receipt filter dialog hands back as NAME=VALUE lines
// (EDTBEGINACNTDATE, EDTENDACNTDATE, EDTBEGINRECEIPTNBR, EDTENDRECEIPTNBR,
// CBTAXPERIOD), rebuilt from the values; its "SQL" line, the dialog's own
// WHERE clause that the quick search's Advanced filter runs, is left out.
// The parcel is left blank.
TTaxReceiptSearchCriteria TaxReceiptCriteriaFromFilterLines(const std::string& lines);
