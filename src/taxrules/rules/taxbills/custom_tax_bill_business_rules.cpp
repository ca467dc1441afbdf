/*
 * Gives checked access to the results of a committed bill edit and calls the validation handler
 * when one is set. GetEditReceipt takes its key from GetEditResult, so a bad index raises before
 * any receipt is looked up.
 */
#include "taxrules/rules/taxbills/custom_tax_bill_business_rules.h"

#include <stdexcept>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

const TQVTaxBillEditResultReceipt& TQVCustomTaxBillBusinessRules::GetEditResult(int index) const {
  // The first test covers the time before a commit, when there is no list to index.
  if (!EditResults || index < 0 || index >= static_cast<int>(EditResults->size()))
    throw std::out_of_range("No edit result " + std::to_string(index));
  return (*EditResults)[static_cast<size_t>(index)];
}

TCustomQvJxtaxreceipt* TQVCustomTaxBillBusinessRules::GetEditReceipt(int index) const {
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("Bill receipts need the tax storage");
  return storage->TQvJxtaxreceipts_ByPK(GetEditResult(index).TaxReceiptID);
}

void TQVCustomTaxBillBusinessRules::DoOnValidatedOK() {
  if (OnValidatedOK) OnValidatedOK(*this);
}
