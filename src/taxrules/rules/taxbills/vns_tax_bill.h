#pragma once

#include <cstdint>
#include <functional>

#include "ground/values/currency.h"
#include "data/models/views/view_taxbills_denials.h"

class TQVCustomTaxBillBusinessRules;
class TTaxUnitControlBO;
class TVNSTaxBillDetails;

// A bill (a VIEW_TAXBILLS_DENIALS row) with totals over its levy lines. The
// editable bill and the denial bill supply the lines and their own sums.
class TVNSTaxBill : public TCustomViewTaxbillsDenial {
 public:
  using TGetSelectedEvent = std::function<void(TVNSTaxBill& sender, bool& selected)>;
  using TSetSelectedEvent = std::function<void(TVNSTaxBill& sender, bool value)>;

  const TPropTable& PropTable() const override;

  virtual Currency GetWgbasetax() const = 0;
  virtual Currency GetPaidPostTransfer() const = 0;
  virtual Currency GetLevycurrent() const = 0;
  virtual Currency GetPaidcurrent() const = 0;
  // The levy lines, null when the bill has none loaded.
  virtual TVNSTaxBillDetails* GetVNSDetails() const = 0;
  // Sums the lines' interest, penalty, paid at transfer, levy due at
  // transfer, settlement due and settlement base tax; all 0 without lines.
  virtual void RecalcTotals();
  virtual void ResetAtTransferPaid() = 0;
  virtual void PreloadDetail() = 0;
  virtual int32_t GetFirstTaxID() const = 0;

  // False without a get handler; a write without a set handler is dropped.
  bool GetIsSelected() const;
  void SetIsSelected(bool value);
  Currency PICurrent() const { return PenaltyCurrent + InterestCurrent; }
  // Due on the lines of the fees authority (system option "JX.FEES.AUTHORITY").
  Currency VNSJXBillFeesDue() const;
  bool GetBasePIOverride() const;
  // The control row of the bill's period for its village, else its unit; null when none.
  TTaxUnitControlBO* GetTaxUnitControl() const;
  void SetBasePIOverride(bool value);

  TGetSelectedEvent OnGetIsSelected;
  TSetSelectedEvent OnSetIsSelected;
  Currency LevyDueAtTransfer;
  Currency PaidAtTransfer;
  Currency DueSettlement;
  Currency BasetaxSettlement;
  // Base interest and penalty recorded when the base P&I override applies.
  Currency OverrideBaseInterest;
  Currency OverrideBasePenalty;
  // The rules working on the bill; not owned.
  TQVCustomTaxBillBusinessRules* TaxBillBR = nullptr;
  Currency InterestCurrent;
  Currency PenaltyCurrent;

 protected:
  // Copies the columns a delinquent roll-transfer bill shares with this row,
  // by name; false (nothing copied) for a source of any other class.
  bool AssignFromRollxferBill(const TCustomModel& source);

 private:
  // Property-table accessors of the plain fields.
  Currency ReadDueSettlement() const { return DueSettlement; }
  Currency ReadBasetaxSettlement() const { return BasetaxSettlement; }
  Currency ReadLevyDueAtTransfer() const { return LevyDueAtTransfer; }
  Currency ReadInterestCurrent() const { return InterestCurrent; }
  Currency ReadPenaltyCurrent() const { return PenaltyCurrent; }
  Currency ReadPaidAtTransfer() const { return PaidAtTransfer; }
  Currency ReadOverrideBasePenalty() const { return OverrideBasePenalty; }
  void WriteOverrideBasePenalty(Currency value) { OverrideBasePenalty = value; }
  Currency ReadOverrideBaseInterest() const { return OverrideBaseInterest; }
  void WriteOverrideBaseInterest(Currency value) { OverrideBaseInterest = value; }
};
