#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/string_list.h"
#include "data/procedures/procedure_results.h"
#include "taxperiods/rules/denial_owner_code.h"
#include "taxperiods/rules/denial_periods.h"
#include "taxrules/rules/taxbills/vns_tax_bill.h"

class TQORUIPublisher;

// The mask of an amount of a bill transferred to the delinquent-tax side.
inline constexpr const char* WGBillMask = "WGBILL";

// Who denied the exemption: Deniedby "", "C", "S" or "T".
enum class TDeniedByList { NULL_, County, State, Township };

// A denial bill: one bill of a denial period ("D" and the two-digit year of
// the denial date) billing again, per earlier period whose principal-
// residence exemption is reduced, the tax difference with interest and
// penalty, plus an administration fee. The denial procedure computes every
// amount; the bill chooses what to ask for, groups and sums its rows by
// period, keeps its levy lines in step and tells the bound screens.
class TWGDenialBill : public TVNSTaxBill {
 public:
  // How BuildPeriods marks the periods it adds.
  enum class TBuildMode { AllMarked, ThisBill, Owner };

  TWGDenialBill();
  ~TWGDenialBill() override;

  const TPropTable& PropTable() const override;
  void DataInitialized() override;
  // A transferred bill's row is copied column by column; anything else as the row model does.
  void Assign(const TCustomModel& source) override;

  // TVNSTaxBill, over the bill's own levy lines (0 or nothing without them).
  Currency GetWgbasetax() const override;
  Currency GetPaidPostTransfer() const override;
  Currency GetLevycurrent() const override;
  Currency GetPaidcurrent() const override;
  TVNSTaxBillDetails* GetVNSDetails() const override { return FDetails.get(); }
  void ResetAtTransferPaid() override;
  void PreloadDetail() override { LoadDetails(true); }
  int32_t GetFirstTaxID() const override;

  // Columns with work of their own once the bill is loaded.
  void SetParcelnbr(const TSysparcelnbrDomain& value) override;
  void SetDenialdate(TSysdateDomain value) override;
  std::string GetDenialPeriod() const { return GetTaxperiod(); }
  void SetDenialPeriod(const std::string& value);
  int32_t GetDenialYear() const;
  TDateTime GetPaymentDate() const { return FPaymentDate; }
  void SetPaymentDate(TDateTime value);

  // The selected owner.
  std::string GetCurrentPrevOwnerID() const { return FOwner.GetCode(); }
  void SetCurrentPrevOwnerID(const std::string& code);
  const TCurrentPrevOwnerID& SelectedOwner() const { return FOwner; }
  // "code=full name" lines of the parcel's owners, read once per parcel.
  const TStringList& GetAllowedOwners() const;
  int32_t ParcelCurrentOwner() const;
  // The selected owner's label lines joined by CR LF; empty without the contact.
  std::string GetOwnerMailingLabel() const;

  // Asks the denial procedure afresh (a new bill's parcel, owner or period changed).
  void BuildDetails();
  // Loads a stored bill; with edit on, prepares it for editing.
  void LoadDetails(bool edit);
  void BuildPeriods(TBuildMode mode);
  // Asks again with the periods' current text (a text of 2 characters or
  // fewer does nothing); the fee is asked again unless keepFee.
  void RecalcPeriods(const std::string& text, bool keepFee);
  void RebuildPeriodTotals();
  void ResyncBillDetails();
  void UpdatePropEnables();
  void CheckAdminFeePaid();
  void ResetDelinquentID() { FDelinquentid = -1; }
  bool SelectedOwnerBillsOnly() const;

  // Fee.
  Currency GetAdminFee() const;
  void SetAdminFee(Currency value);
  Currency GetAdminFeePaid() const { return FAdminFeePaid; }
  void SetAdminFeePaid(Currency value) { FAdminFeePaid = value; }
  Currency GetAdminFeeDue() const { return GetAdminFee() - FAdminFeePaid; }

  // Totals over the procedure's rows and the marked periods.
  const std::vector<TWgDenialRecalcitemsResult>& DeniableItems() const { return FItems; }
  Currency GetDenialBilledTotal() const;
  Currency GetDenialPaidTotal() const;
  Currency GetDenialBaseDue() const;
  Currency GetDenialBillBaseWithAdmin() const { return GetDenialBaseDue() + GetAdminFeeDue(); }
  Currency GetTotalInterest() const;
  Currency GetTotalPenalty() const;
  Currency GetDenialBillPaymentsToDate() const { return FPaymentsToDate; }
  void SetDenialBillPaymentsToDate(Currency value) { FPaymentsToDate = value; }
  Currency GetDenialBillTotalDue() const;

  // Periods.
  TPeriodItems* GetPeriods() const { return FPeriods.get(); }
  // Copies of the marked periods with their totals, rebuilt when stale.
  TPeriodItems* DeniedPeriods() const;
  Currency GetGroupPC() const { return FPeriods->GetGroupPC(); }
  void SetGroupPC(Currency value) { FPeriods->SetGroupPC(value); }

  // Flags and enumerations.
  TDeniedByList GetDeniedByEnum() const { return StrToDeniedBy(GetDeniedby()); }
  void SetDeniedByEnum(TDeniedByList value) { SetDeniedby(DeniedByToStr(value)); }
  static std::string DeniedByToStr(TDeniedByList value);
  static TDeniedByList StrToDeniedBy(const std::string& text);
  bool GetIsAmnesty() const { return GetAmnesty() == "A"; }
  bool GetIsReasonNotPrincipalRes() const;
  void SetIsReasonNotPrincipalRes(bool value);
  bool GetIsReasonOwnerNotMIres() const;
  void SetIsReasonOwnerNotMIres(bool value);
  bool GetIsReasonPersonNotOwner() const;
  void SetIsReasonPersonNotOwner(bool value);
  std::string GetVoidReason() const { return FVoidReason; }
  void SetVoidReason(const std::string& value) { FVoidReason = value.substr(0, 1); }
  bool GetVoidReasonReqd() const { return FVoidReasonReqd; }
  void SetVoidReasonReqd(bool value) { FVoidReasonReqd = value; }

  // The delinquent bill's id from the denial totals, read once: above 0 when
  // the bill was transferred to the delinquent-tax side.
  int32_t GetDelinquentid() const;
  // "WGBILL" for a transferred bill outside a WG edit, else the money text.
  std::string Masked(Currency value) const;
  std::string GetAdminFeeWGStr() const { return Masked(GetAdminFee()); }
  std::string GetAdminFeeDueWGStr() const { return Masked(GetAdminFeeDue()); }
  std::string GetDenialBillBaseWithAdminWGStr() const { return Masked(GetDenialBillBaseWithAdmin()); }
  std::string GetDenialBilledTotalWGStr() const { return Masked(GetDenialBilledTotal()); }
  std::string GetDenialPaidTotalWGStr() const { return Masked(GetDenialPaidTotal()); }
  std::string GetDenialBaseDueWGStr() const { return Masked(GetDenialBaseDue()); }
  std::string GetTotalInterestWGStr() const { return Masked(GetTotalInterest()); }
  std::string GetTotalPenaltyWGStr() const { return Masked(GetTotalPenalty()); }
  std::string GetDenialBillTotalDueWGStr() const { return Masked(GetDenialBillTotalDue()); }

  // State the rules set.
  bool InWGEdit() const { return FInWGEdit; }
  void SetInWGEdit(bool value) { FInWGEdit = value; }
  void SetRebuildOnOwnerChange(bool value) { FRebuildOnOwnerChange = value; }
  void SetAutoDenialPeriod(bool value) { FAutoDenialPeriod = value; }
  // The rules' publisher that carries changes to the screens; not owned.
  void SetPublisher(TQORUIPublisher* publisher) { FPublisher = publisher; }

 private:
  void Ask(const std::string& text, int32_t ownerID, bool ownerCurrent, bool loadPossible);
  void DropDeniedPeriods() { FDeniedPeriods.reset(); }
  void AnnounceTotals();
  void Announce(std::initializer_list<std::string_view> names);
  void UpdateScreens();
  void ClearPeriods();

  TCurrentPrevOwnerID FOwner;
  std::unique_ptr<TPeriodItems> FPeriods;
  mutable std::unique_ptr<TPeriodItems> FDeniedPeriods;
  std::vector<TWgDenialRecalcitemsResult> FItems;
  bool FHasItems = false;
  std::unique_ptr<TVNSTaxBillDetails> FDetails;
  mutable std::unique_ptr<TStringList> FAllowedOwners;
  mutable int32_t FParcelCurrentOwner = 0;
  mutable Currency FAdminFee;
  Currency FAdminFeePaid;
  Currency FLoadedAdminFeePaid;
  mutable bool FAdminFeeKnown = false;
  mutable int32_t FDelinquentid = -1;
  Currency FPaymentsToDate;
  TDateTime FPaymentDate = 0;
  std::string FVoidReason;
  bool FVoidReasonReqd = false;
  bool FLoaded = false;
  bool FRebuildOnOwnerChange = false;
  bool FAutoDenialPeriod = false;
  bool FInWGEdit = false;
  TQORUIPublisher* FPublisher = nullptr;
};
