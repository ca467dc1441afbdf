/*
 * Turns the pay list's numeric change flags into property names queued on a publisher and into
 * hook calls on an updater. The proxy updater joins the two: it runs its own hooks first, then
 * passes the same flags or names to the list's publisher and has that publisher update its
 * screens.
 */
#include "taxrules/rules/payments/pay_list_publisher.h"

#include "taxrules/rules/payments/pay_list_types.h"

void TPayListPublisher::MapFlagsToProps() {
  const TQorUIFlags& flags = ChangedFlags();
  // The groups overlap: totalduepay is queued for Amounts and for BillSummary, so either flag
  // alone refreshes it.
  if (flags.test(pay_list_flag::Amounts))
    NotifyPubProps({"batchnumber", "countselected", "payoffdate", "accountingdate", "totalduepay", "totalotherpay",
                    "totalamountreceived", "totaladjustments", "totalchangeandrefund"});
  if (flags.test(pay_list_flag::Cashbox)) NotifyPubProps({"checknumber", "checkamount", "cashamount", "paymentmethod"});
  if (flags.test(pay_list_flag::BillSummary))
    NotifyPubProps(
        {"billpayments", "totalbasepay", "totaladminpay", "totalfeespay", "totalinterestpay", "totalduepay"});
}

void TTaxReceiptPaymentUIUpdater::DoUpdates(const TQorUIFlags& flags) {
  namespace flag = pay_list_flag;
  if (flags.test(flag::Distribution)) UpdateDistributionGrid();
  if (flags.test(flag::Amounts)) UpdateBatches();
  if (flags.test(flag::Cashbox)) UpdateCashbox();
  if (flags.test(flag::BillSummary)) UpdateBillSummary();
  if (flags.test(flag::Adjust)) UpdateAdjust();
  // One test covers both flags, so the shared hook runs once even when both are pending.
  if (flags.test(flag::Comments) || flags.test(flag::PayerLines)) UpdateHeaderMisc();
  if (flags.test(flag::FocusCheckAmount)) FocusCheckAmount();
}

void TQVTaxBillPaymentProxyUpdater::DoUpdates(const TQorUIFlags& flags) {
  TTaxReceiptPaymentUIUpdater::DoUpdates(flags);
  FListPublisher.Notify(flags);
  FListPublisher.UpdateUI();
}

void TQVTaxBillPaymentProxyUpdater::DoUpdates(const TStringList& names) {
  for (int i = 0; i < names.Count(); ++i) FListPublisher.NotifyPubProp(names[i]);
  FListPublisher.UpdateUI();
}
