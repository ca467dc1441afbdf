#pragma once

#include <string>

#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"

// The program's pay list: adds bills after checking rights, cycle and
// balance, and posts the selected entries as receipts.
class TQVTaxReceiptPayments : public TTaxReceiptPayments {
 public:
  // Adds the bill of the parcel and period, or answers the entry already in
  // the list (reselected, `alreadyInList` true). Null when the clerk
  // declined a post-settlement payment.
  TQVTaxReceiptPayment* AddPayment(const std::string& parcelNbr, const std::string& taxPeriod, bool& alreadyInList);
  // The same, the bill paid as of `ownPayoffDate` whatever the list's payoff
  // date is or becomes. The date is refused as the list's would be
  // (RequirePayoffDate), and before the bill's roll date. A bill in the list
  // already as of another date is refused (EInvalidTaxReceipt): one receipt
  // is paid as of one date.
  TQVTaxReceiptPayment* AddPayment(const std::string& parcelNbr, const std::string& taxPeriod, bool& alreadyInList,
                                   TDateTime ownPayoffDate);

  // The entry's payoff date must not be before the tax-roll date of its bill.
  void ValidateSelectPayment(const TTaxReceiptPayment& entry) override;
  // Refuses, besides what the list refuses, a date before the tax-roll date
  // of a bill that follows the list's date, naming the bill: such a bill is
  // not yet billed on that date and its posting would be refused.
  void SetPayoffDate(TDateTime value) override;
  const std::type_info& PayItemClass() const override { return typeid(TQVTaxReceiptPayment); }
  // Posts inside its own procedure transaction.
  void CommitPayments() override { CommitPayments(true); }
  // Posts every selected entry, in list order, as one receipt each; then
  // empties the list (without `ownTransaction` the caller empties it once its
  // transaction is committed: a failure of the caller's keeps the list to
  // post again). The accounting date is held to its window first. Any
  // failure rolls back the whole run (with `ownTransaction`; else the caller
  // does), keeps the list and leaves ReceiptIDs and ReceiptNbrs empty.
  void CommitPayments(bool ownTransaction);
  // At the counter (modes 0 and 1) a selected entry whose tender the clerk
  // was never shown is named, with the method and money it would post, and
  // the clerk asked whether to post; No raises EPostingDeclined. Nothing
  // to ask in the other modes, whose tender is the list's or the agent's.
  void RequireTendersShown();
  // A selected entry paid as of a date after today (the server's) is charged
  // interest not yet owed: the clerk is asked, through the dialog service,
  // before anything is posted; No raises EPostingDeclined.
  void RequireFuturePayoffDatesConfirmed();
  // An amount received whose over-payment is more than the amount due (a
  // slipped decimal point more often than a gift): the clerk is asked,
  // through the dialog service, naming each amount and its refund or
  // change, No the default; No raises EPostingDeclined.
  void RequireLargeOverpaymentsConfirmed();

 protected:
  // False when the clerk declined a post-settlement payment.
  bool ValidateAdd(const TTaxReceiptPayment& entry) override;
  void ValidateTaxBill(const TTaxReceiptPayment& entry) override;

 private:
  TDateTime BillTaxRollDate(const TTaxReceiptPayment& entry) const;
  TQVTaxReceiptPayment* AddPaymentAsOf(const std::string& parcelNbr, const std::string& taxPeriod, bool& alreadyInList,
                                       TDateTime payoffDate, bool ownDate);
};
