/*
 * Stores a refusal's screen changes on its bill before notifying, so the notice already covers
 * them; without a bill nothing is notified.
 */
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"

#include "taxrules/rules/taxbills/qv_tax_bill.h"

EQVTaxBillException::EQVTaxBillException(TQVTaxBill* bill, const std::string& message, bool focusField,
                                         TQVTaxBillUIChanges uiChanges)
    : EVNSBRException(message), Bill(bill), FocusField(focusField), UIChanges(uiChanges) {
  if (Bill != nullptr) {
    Bill->AddUIChanges(UIChanges);
    Bill->NotifyChangesToUI();
  }
}
