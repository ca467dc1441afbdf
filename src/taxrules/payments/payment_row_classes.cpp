/*
 * Sets the row types that a storage creates for payment methods, receipts, receipt details, bill
 * owners and payment agents, so that its rows carry the rules of those classes.
 */
#include "taxrules/payments/payment_row_classes.h"

#include <memory>

#include "storage/storage.h"
#include "taxrules/agents/epayment_agent_rules.h"
#include "taxrules/billviews/tax_bill_parcel_owner_view.h"
#include "taxrules/payments/payment_method.h"
#include "taxrules/receipts/tax_receipt.h"

namespace {

// Each call of the factory makes a new row owned by the caller; TRow needs a constructor without
// arguments.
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
