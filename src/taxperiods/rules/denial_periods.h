#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/currency.h"
#include "ground/values/persistent.h"
#include "ground/values/tdatetime.h"

class TPeriodItems;
class TWGDenialBill;

// The text of a refused percentage: a denial only lowers the exemption.
inline constexpr const char* DenialReduceOnlyMessage = "A Denial can only Reduce the PRE/QAG %";
// A PRE/QAG percentage holds 0 to 100: a denial never takes it below 0.
inline constexpr const char* DenialNegativePCMessage = "The PRE/QAG % may not be less than 0.";
// A new percentage is typed with two decimals: a third is refused, never rounded.
inline constexpr const char* DenialPCDecimalsMessage = "The PRE/QAG % takes at most two decimals.";

// One earlier bill (period) of the parcel that a denial may cover. The
// amounts from DenialAmount to GraceMonths and PenaltyAmount are sums over
// the denial procedure's rows of the period, made current before they are read.
class TPeriodItem : public TCustomModel {
 public:
  const TPropTable& PropTable() const override;
  void Clone(const TCustomModel& source) override;

  TPeriodItems* Items() const;

  std::string GetCurrentPrevOwnerID() const { return FCurrentPrevOwnerID; }
  Currency GetDenialAmount() const;
  std::string GetDenialAmountWGStr() const;
  Currency GetDenialBillAmount() const;
  Currency GetDenialPaid() const;
  std::string GetDenialPaidWGStr() const;
  Currency GetInterestAmount() const;
  std::string GetInterestAmountWGStr() const;
  TDateTime GetInterestDate() const;
  int32_t GetInterestMonths() const;
  int32_t GetGraceMonths() const;
  bool GetIsGroupedPC() const { return FIsGroupedPC; }
  Currency GetNewHomesteadPC() const { return FNewHomesteadPC; }
  Currency GetOriginalBaseDue() const { return FOriginalBaseDue; }
  Currency GetOriginalBasePaid() const { return FOriginalBasePaid; }
  Currency GetOriginalHomesteadPC() const { return FOriginalHomesteadPC; }
  Currency GetOriginalYetDue() const { return FOriginalBaseDue - FOriginalBasePaid; }
  std::string GetOwnerFullName() const { return FOwnerFullName; }
  Currency GetPenaltyAmount() const;
  int32_t GetTaxableOriginal() const { return FTaxableOriginal; }
  std::string GetTaxPeriod() const { return FTaxPeriod; }
  bool GetWaiveInterest() const { return FWaiveInterest; }
  bool GetWaivePenalty() const { return FWaivePenalty; }
  int32_t GetDelinquentid() const { return FDelinquentid; }

  // A percentage above the original raises EVNSBRException (DenialReduceOnlyMessage)
  // and changes nothing. Each change asks the list to recalculate.
  void SetNewHomesteadPC(Currency value);
  // Marking takes the group percentage, unmarking the original one; a
  // marking the percentage check refuses leaves the period as it was.
  void SetIsGroupedPC(bool value);
  void SetWaiveInterest(bool value);
  void SetWaivePenalty(bool value);
  // The list's group percentage.
  Currency GroupPC() const;
  void CheckTotals() const;
  void ResetTotals();

  // "/W06=0=N=N/": the period's marked-form entry.
  std::string MarkedEntry() const;

 private:
  friend class TWGDenialBill;
  friend class TPeriodItems;

  void Raise(const std::string& text);
  std::string Masked(Currency value) const;

  std::string FCurrentPrevOwnerID;
  Currency FDenialAmount;
  Currency FDenialBillAmount;
  Currency FDenialPaid;
  Currency FInterestAmount;
  TDateTime FInterestDate = 0;
  int32_t FInterestMonths = 0;
  int32_t FGraceMonths = 0;
  bool FIsGroupedPC = false;
  Currency FNewHomesteadPC;
  Currency FOriginalBaseDue;
  Currency FOriginalBasePaid;
  Currency FOriginalHomesteadPC;
  std::string FOwnerFullName;
  Currency FPenaltyAmount;
  int32_t FTaxableOriginal = 0;
  std::string FTaxPeriod;
  bool FWaiveInterest = false;
  bool FWaivePenalty = false;
  int32_t FDelinquentid = -1;
};

// The periods a denial bill may cover, owned by the bill (or a copy of its
// marked periods, which holds its totals as copied).
class TPeriodItems : public TPersistent, public TCustomModels {
 public:
  // Sender and the changed periods' percentage text.
  using TDenialPCChangeEvent = std::function<void(TPeriodItems& sender, const std::string& text)>;

  explicit TPeriodItems(TWGDenialBill* bill);

  TPeriodItem* GetItem(int index) const { return static_cast<TPeriodItem*>(TCustomModels::GetItem(index)); }
  // The first period of that code, or null.
  TPeriodItem* GetPeriodItem(const std::string& period) const;
  TPeriodItem* AddPeriod() { return static_cast<TPeriodItem*>(Add()); }
  TWGDenialBill* Bill() const { return FBill; }

  // Every period in list order: a marked one as "W06=0=N=N", an unmarked one
  // as "W06=", each ended by "/", after a leading "/". Percentages are
  // written with "." whatever the locale.
  std::string GetPeriodPCString() const;
  // The marked periods only.
  std::string GetSelectedPeriodPCString() const;

  Currency GetGroupPC() const { return FGroupPC; }
  // Moves every marked period still at the old group percentage to the new
  // one, unmarking one that reaches its original. A period the new value
  // would raise above its original refuses the whole change (nothing moves).
  void SetGroupPC(Currency value);
  void PCChange(const std::string& text);
  // Makes the period totals current.
  void CheckPeriodTotals() const;
  void InvalidateTotals() { FTotalsValid = false; }
  void ValidateTotals() { FTotalsValid = true; }

  TDenialPCChangeEvent OnPCChange;

 private:
  TWGDenialBill* FBill;
  Currency FGroupPC;
  mutable bool FTotalsValid = false;
};
