#pragma once

#include <cstdint>

#include "ground/values/currency.h"
#include "data/models/views/view_taxes_detail.h"

class TVNSTaxBill;

// One levy line of a bill (a VIEW_TAXES_DETAIL row) with the values it had
// before the current change. A line of calculation method "A" is the bill's
// administration fee.
class TVNSTaxBillDetail : public TCustomViewTaxesDetail {
 public:
  const TPropTable& PropTable() const override;

  bool IsAdminFee() const { return GetCalculationmethod() == "A"; }
  Currency PaidPostTransfer() const { return GetPaidcurrent() - GetPaidAttransfer(); }
  Currency LevyDueAtTransfer() const { return GetLevycurrent() - GetPaidAttransfer(); }

  // What was split off the levy: LevyBeforeEdit less Levycurrent. Setting it
  // takes 0 up to LevyBeforeEdit; anything else is refused and the levy kept.
  Currency GetSplitAmount() const { return LevyBeforeEdit - GetLevycurrent(); }
  void SetSplitAmount(Currency amount);

  Currency GetLevyBeforeEdit() const { return LevyBeforeEdit; }
  Currency GetPaidBeforeEdit() const { return PaidBeforeEdit; }
  Currency GetPostTransferPayment() const { return PostTransferPayment; }
  void SetPostTransferPayment(Currency value) { PostTransferPayment = value; }
  Currency GetPaidAtTransferBeforeEdit() const { return PaidAtTransferBeforeEdit; }
  void SetPaidAtTransferBeforeEdit(Currency value) { PaidAtTransferBeforeEdit = value; }

  Currency LevyBeforeEdit;
  Currency PaidBeforeEdit;
  // Paid after the bill moved to a delinquent bill, split out of Paidcurrent.
  Currency PostTransferPayment;
  Currency PaidAtTransferBeforeEdit;
};

// The levy lines of one bill.
class TVNSTaxBillDetails : public TViewTaxesDetail {
 public:
  TVNSTaxBillDetails();

  TVNSTaxBillDetail* GetItem(int index) const;
  // The index of the line of the levy, searched from the last line; -1 when none.
  int TaxidToIndex(int32_t taxID) const;
  // The same; a levy not on the bill raises std::runtime_error.
  int TaxidToIndexOrException(int32_t taxID) const;
  // A new line of the bill, not yet stored (detail id -1).
  TVNSTaxBillDetail* AddVNSLevy(const TVNSTaxBill& bill);

  // Every line remembers its levy, paid and paid-at-transfer amounts.
  void CaptureBeforeEditValues();
  // Every line: paid at transfer := paid, then the delinquent base tax is
  // levy + penalty + interest - paid at transfer.
  void ResetAtTransferPaid();
  // Every line: what was paid after the transfer moves out of Paidcurrent.
  void SplitOutPostTransferPay();
  // "/taxid=levy=penalty=interest/..." over the lines; the fee line only when asked.
  std::string BuildTaxIDLevyPIAmountList(bool includeAdminFee) const;

 protected:
  // For subclasses whose lines are of a class of their own.
  explicit TVNSTaxBillDetails(TModelFactory rowClass) : TViewTaxesDetail(std::move(rowClass)) {}
};
