#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "taxrules/rules/payments/tax_receipt_payment.h"

class TJxTaxpayIdentityExecResult;
class TJxTaxpayPayinfullExecResult;

// The program's pay-list entry: one tax bill read, recomputed and checked
// through the pay procedures.
class TQVTaxReceiptPayment : public TTaxReceiptPayment {
 public:
  // Reads the bill of the parcel and period with its amounts due as of the
  // payoff date, for `list` (not yet joined). Raises EInvalidTaxReceipt when
  // there is no such bill or payment.
  static std::unique_ptr<TQVTaxReceiptPayment> RetrieveTaxBill(const std::string& parcelNbr,
                                                               const std::string& taxPeriod, TDateTime payoffDate,
                                                               TTaxReceiptPayments* list);

  const TPropTable& PropTable() const override;
  int32_t GetBillID() const override { return TaxBillID; }
  const std::string& GetTaxPeriod() const { return TaxPeriod; }
  bool GetDeferredyn() const { return Deferredyn; }
  // The bill as a refusal names it: "Parcel #12-345-1 (W24)".
  std::string BillName() const { return "Parcel #" + ParcelNbr + " (" + TaxPeriod + ")"; }
  bool Matches(const TTaxReceiptPayment& other) const override;
  // Joining a list: no discount is offered on it.
  void PaymentListChange() override { DiscountsAvailable.Clear(); }
  // Reads the bill again as of the entry's payoff date; the money received,
  // P&I changes and hand-set levy amounts start over.
  void Refresh() override;
  // "Real property taxes past due: ..." or "Personal property taxes past
  // due: ..." naming the earlier periods the parcel still owes; empty when
  // none.
  std::string GetWarnings() override;

  void SetTotalpayment(Currency value) override;
  Currency ComputeMaximumDistribution() override;
  void RecomputeDistributions(Currency payment) override;
  void RecomputeFromBase() override;
  void ComputeOverOrUnderPayment(Currency amountReceived) override;
  // Also from the return (settlement) date of the bill's control row on,
  // whatever the unit's flag says: the county's interest on returned taxes.
  bool FeeLineBearsInterest() const override;

  int32_t TaxBillID = 0;
  std::string TaxPeriod;
  // The bill's unit and village, whose control row sets its billing cycle.
  std::string TaxUnit;
  std::string VillageCode;
  bool Deferredyn = false;

 private:
  void LoadData(const TJxTaxpayIdentityExecResult& identity, const TJxTaxpayPayinfullExecResult& full);
  void LoadPartial(const TPayRow& row);
  // The parcel's owner name and property address; empty when not found.
  void ReadParcelNames();
  // The entry's own payoff date when it has one, else its list's.
  TDateTime ListPayoffDate() const;
};
