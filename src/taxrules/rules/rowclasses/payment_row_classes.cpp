/*
 * Points the storage's payment, receipt, bill-owner and agent slots at factories that build the
 * matching rule classes. RegisterTaxRulesRowClasses calls this as its last step.
 */
#include "taxrules/rules/rowclasses/payment_row_classes.h"

#include <memory>

#include "data/storage/storage.h"
#include "taxrules/rules/agents/epayment_agent_rules.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/receipts/tax_receipt.h"

namespace {

// TRow needs a default constructor; each call of the returned factory makes a new row and hands
// over its ownership.
template <class TRow>
TModelFactory PaymentRulesRow() {
  return [] { return std::make_unique<TRow>(); };
}

}  // namespace

void RegisterPaymentRowClasses(TStorage& storage) {
  storage.PaymentmethodClass = PaymentRulesRow<TTblPaymentMethod>();
  storage.QvJxtaxreceiptClass = PaymentRulesRow<TTaxReceipt>();
  storage.QvTaxreceiptdetailClass = PaymentRulesRow<TTaxReceiptDetail>();
  storage.QvTaxbillParcelOwnerClass = PaymentRulesRow<TQVTaxBillParcelOwnerView>();
  storage.ViewEpaymentagentClass = PaymentRulesRow<TViewEpaymentAgent>();
}
