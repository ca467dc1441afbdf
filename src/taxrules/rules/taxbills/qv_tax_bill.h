#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "taxrules/rules/base/vns_constants.h"
#include "taxrules/rules/taxbills/qv_tax_bill_ui_changes.h"
#include "taxrules/rules/taxbills/vns_tax_bill.h"
#include "taxrules/rules/taxperiods/billing_cycle.h"

class TQVTaxBillBusinessRules;
class TQVTaxBillDetail;
class TQVTaxBillDetails;
class TQVTaxBillNewInfo;
class TQVTaxBillSplitInfo;
class TParcel;
class TStringList;

// The mode a bill and its rules share.
enum class TQVTaxBillMode { tbmView = 0, tbmEdit = 1, tbmSplit = 2, tbmNew = 4 };

// The value exemption of a parcel with an active XNPHP levy exemption.
constexpr int16_t XNPHPTaxExemptionID = 13;

// A bill a clerk changes: it owns its levy lines and recomputes them through
// the stored procedures as each value is set, so that a screen shows the
// effect of every entry before anything is stored. Every setter checks
// before it stores; a refused value leaves the bill as it was.
class TQVTaxBill : public TVNSTaxBill {
 public:
  using TUIChangeEvent = std::function<void(TQVTaxBill& sender, TQVTaxBillUIChanges changes)>;

  // A standalone bill (one the rules make themselves) is initialized at once;
  // a bill the storage reads is initialized when its values are loaded.
  explicit TQVTaxBill(bool standalone = false);
  ~TQVTaxBill() override;

  const TPropTable& PropTable() const override;
  void SetDefaults() override;
  void DataInitialized() override;
  // A delinquent roll-transfer bill is copied column by column; any other
  // source as the row model does.
  void Assign(const TCustomModel& source) override;
  // Outside view mode, a value or levy below zero is a line of messages and
  // the answer false; the checks a clerk may accept are in ValidateValues.
  bool Validate(TStringList* messages) override;

  // TVNSTaxBill
  Currency GetWgbasetax() const override { return WGBaseTax; }
  Currency GetPaidPostTransfer() const override;
  Currency GetLevycurrent() const override { return LevyCurrent; }
  Currency GetPaidcurrent() const override { return PaidCurrent; }
  TVNSTaxBillDetails* GetVNSDetails() const override;
  void RecalcTotals() override;
  void ResetAtTransferPaid() override;
  void PreloadDetail() override;
  int32_t GetFirstTaxID() const override;

  // Life and loading.
  bool IsDataInitialized() const { return FDataInitialized; }
  // Reads the row again and drops the owned objects, read again on demand.
  void ReloadData();
  // The levy lines: the fee line first, then by UI tax code; read on first use.
  TQVTaxBillDetails& Details() const;
  bool HasDetailsLoaded() const { return FDetails != nullptr; }
  // The owner's and the bill recipient's label lines, read once and kept.
  const TStringList& OwnerNameAddress() const;
  const TStringList& RecipientNameAddress() const;
  // The name-and-address lists cannot be written.
  void SetOwnerNameAddress(const TStringList& value);
  void SetRecipientNameAddress(const TStringList& value);
  // Frees the levy lines and the name lists.
  virtual void FreeOwnedObjects();

  // Mode (set through the rules object).
  TQVTaxBillMode GetMode() const { return FMode; }
  void SetMode(TQVTaxBillMode mode);
  TQVTaxBillBusinessRules* QVTaxBillBR() const;

  // Split mode: what moves to the child, derived from the values before the
  // split and the current (parent's) values; each setter checks its limits.
  TQVTaxBillSplitInfo& GetSplitInfo() const;
  int32_t GetAssessedSplit() const { return AssessedBeforeSplit - GetAssessedCurrent(); }
  void SetAssessedSplit(int32_t value);
  int32_t GetTaxableSplit() const { return TaxableBeforeSplit - GetTaxableCurrent(); }
  void SetTaxableSplit(int32_t value);
  Currency GetHomesteadSplit() const { return HomesteadBeforeSplit - GetHomesteadCurrent(); }
  void SetHomesteadSplit(Currency value);
  double GetEqualizationFactorSplit() const { return EqFactorSplit; }
  void SetEqualizationFactorSplit(double value);
  int32_t GetEqualizedSplit() const;
  void SetEqualizedSplit(int32_t value);
  Currency GetHomesteadpercentSplit() const { return GetHomesteadpercentCurrent(); }
  int16_t GetTaxexemptionidSplit() const { return GetTaxexemptionidCurrent(); }
  // Moves `amount` of the levy to the child.
  void EditSplit(int32_t taxID, Currency amount);

  // New mode.
  TQVTaxBillNewInfo& GetNewInfo() const;
  // Raises EQVTaxBillException (UI bit 10) when the parcel has a bill in the period.
  void CheckBillExists(const std::string& parcelNbr, const std::string& period);
  // Stores the period without recomputing or checking; in new mode loads
  // the parcel's values of its year.
  void SetTaxPeriodWithoutValidate(const std::string& value);
  // The parcel's (the bill's parcel when none is given) value row of the
  // period's year, set through the value setters; without one, its class.
  void LoadValuesForTaxPeriod(TParcel* parcel);

  // Value setters.
  void BO_SetAssessedCurrent(int32_t value);
  void BO_SetEqualizationFactorCurrent(double value);
  void BO_SetEqualizedCurrent(int32_t value);
  void BO_SetTaxableCurrent(int32_t value);
  void BO_SetHomesteadPercentCurrent(Currency value);
  void BO_SetTaxexemptionidcurrent(int16_t value);
  void BO_SetPropertyclass(const std::string& value);
  // The class stored as given, not looked up: no class row, so not an
  // IFT/CFT class; the certificate defaults run again.
  void SetPropertyclassWithoutLookup(const std::string& value);
  void BO_SetSchooldistrict(const std::string& value);
  void BO_SetTaxUnit(const std::string& value);
  void BO_SetTaxperiod(const std::string& value);
  void BO_SetAdminFeeYN(const std::string& value);
  void BO_SetAdminFeeCurrent(Currency value);
  Currency GetAdminfeeCurrent() const { return AdminfeeCurrent; }
  // Stored until the next totals.
  void BO_SetAdminFeeSplit(Currency value) { AdminfeeSplit = value; }
  Currency GetAdminfeeSplit() const { return AdminfeeSplit; }

  // Equalized / assessed when the assessed value is above 0 and the
  // equalized value is not 0, else 1; an assessed value of 0 or below that
  // differs from the equalized value raises EAssertionFailed.
  static double EqualizationFactor(int32_t equalized, int32_t assessed);
  double GetEqualizationFactorCurrent() const { return EqFactorCurrent; }
  double GetEqualizationFactorOriginal() const { return EqFactorOriginal; }

  // Edit operations.
  void AddLevy(int32_t taxID, bool replace = false);
  void ReplaceLevy(int32_t taxID) { AddLevy(taxID, true); }
  void EditLevy(int32_t taxID, Currency amount);
  void DeleteLevy(int32_t taxID);

  // Computed properties.
  bool GetAdminFeeApplies() const;
  void SetAdminFeeApplies(bool value);
  bool GetDeferInterest() const;
  void SetDeferInterest(bool value);
  bool GetJXInBankRuptcy() const { return GetJxbillingtype() == 1; }
  void SetJXInBankRuptcy(bool value) { SetJxbillingtype(value ? 1 : 0); }
  bool GetCanEditTaxExemptionID() const { return !GetHomesteadpercentCurrent().IsZero(); }
  bool GetFlaggedPriorYRWGDue() const { return GetPrioryrdtdue() > Currency(); }
  Currency GetLevyPostsettlement() const { return LevyCurrent - PaidSettlement; }
  Currency GetBaseTaxDue() const { return BasetaxCurrent - PaidPostsettlement; }
  Currency GetWGBaseTaxDue() const { return WGBaseTax - GetPaidPostTransfer(); }
  Currency GetPISettlement() const { return PenaltySettlement + InterestSettlement; }
  Currency GetExemptionAmtIs() const { return {}; }
  Currency GetEditTotalTaxChange() const { return LevyCurrent - AdminfeeCurrent - EditTotalTaxOriginal; }
  Currency GetEditAdministrationFeeChange() const { return AdminfeeCurrent - EditAdministrationFeeOriginal; }
  Currency GetEditTotalTaxBillChange() const { return LevyCurrent - EditTotalTaxBillOriginal; }
  // Swamp values are not kept: they read 0 and empty, writes are ignored.
  Currency GetSwampAmount() const { return {}; }
  void SetSwampAmount(Currency) {}
  std::string GetSwampCode() const { return {}; }
  void SetSwampCode(const std::string&) {}
  bool GetIFTCertTypeNew() const { return IFTCertTypeNew; }
  void SetIFTCertTypeNew(bool value) { IFTCertTypeNew = value; }
  bool GetIFTCertTypeRehab() const { return FIsIFTCFTClass && !IFTCertTypeNew; }
  void SetIFTCertTypeRehab(bool value) { IFTCertTypeNew = FIsIFTCFTClass && !value; }
  bool GetIsIFTCFTClass() const { return FIsIFTCFTClass; }

  // Delinquency: tsDELINQ on a delinquent record, tsJXDELINQ after the
  // settlement date, else tsPAID.
  TVNSTaxBillState TaxBillState() const;
  bool IsOnWGBill() const { return TaxBillState() >= TVNSTaxBillState::tsDELINQ; }
  // 1 when a denial bill refers to the bill's period, else -1; kept until the period changes.
  int GetDenialBillID() const;
  // Whether every levy still equals its original less the adjustment receipts against it.
  bool CheckEditReceiptTrail() const;
  bool SplitValid() const { return GetTaxableCurrent() > 0 || GetAssessedCurrent() > 0; }
  // Adds "property=message" lines for what the clerk may accept and answers
  // whether none was added; raises for what must be corrected.
  bool ValidateValues(TStringList& messages);

  // Levy exemptions.
  std::string GetLevyX() const;
  std::string GetLevyX(std::string& oldBilled) const;
  void SetTBillLevyX(const std::string& codes);
  void ResetNewBillLevyX();
  bool GetLevyXHasChanged() const { return LevyXCodeCurrent != LevyXCodeOldBilled; }
  // With an active XNPHP levy exemption in the period's year: exemption 13,
  // all of the taxable value exempt, no fee. Then every levy is recomputed.
  void ForceRecalcLevies();
  bool ParcelHasActiveXNPHP() const;

  // Certificates.
  void DefaultIFTCertTypeNew();
  // "IFT-N" or "IFT-R" for an IFT/CFT class, else empty.
  std::string TaxBillIFTCertType() const;
  // Within a commit: records a current certificate for an IFT/CFT class
  // when the parcel had none.
  void CommitDefaultIFTCertType();

  // Recalculation.
  void RecalcDetails();
  void RecalcAdminFeeDetails();
  void AdminFeeIU(int32_t feeTaxID, const std::string& code, Currency amount);
  void EnsureAdminFeeExists(Currency amount);
  void SetAdminFee(Currency amount);
  // Raises EQVTaxBillException when the period has no control row for the
  // unit or village, EQVTaxBillInvalidCycle when its cycle is not allowed.
  void CheckBillingCycleChange(const std::string& period, const std::string& unit, const std::string& village);

  // The lines' transfer values, then the totals.
  void SplitOutPostTransferPay();

  // Which values changed since the last edit recomputation.
  bool TaxableChanged() const { return FTaxableChanged; }
  bool EqualizedChanged() const { return FEqualizedChanged; }
  bool HomesteadChanged() const { return FHomesteadChanged; }
  bool LevyLinesChanged() const { return FLevyLinesChanged; }

  // UI change flags.
  TQVTaxBillUIChanges GrabUIChanges();
  void SetUIChange(int bit) { FUIChanges |= UIChangeBit(bit); }
  void AddUIChanges(TQVTaxBillUIChanges changes) { FUIChanges |= changes; }
  void SetFullUIChanged() { FUIChanges |= FullUIChanges; }
  // Hands the flags to OnUIChange when set, then clears them.
  void NotifyChangesToUI();

  // Totals over the levy lines.
  Currency LevyCurrent, LevyOriginal, LevySettlement, LevySplit;
  Currency PaidCurrent, PaidSettlement, PaidPostsettlement;
  Currency InterestSettlement, PenaltySettlement;
  Currency AdjustPresettlement, AdjustPostsettlement, AdjustTotal;
  Currency DueCurrent, BasetaxCurrent, WGBaseTax, TaxessubjecttoadminCurrent;
  // The administration-fee line.
  Currency AdminfeeCurrent, AdminfeeOriginal, AdminfeeSettlement, AdminfeepaidCurrent, AdminfeepaidSettlement;
  Currency AdminfeeSplit;
  // Equalized / assessed.
  double EqFactorCurrent = 1, EqFactorOriginal = 1, EqFactorSettlement = 1, EqFactorBeforeSplit = 1, EqFactorSplit = 1;
  // Values before a split.
  int32_t AssessedBeforeSplit = 0, EqualizedBeforeSplit = 0, TaxableBeforeSplit = 0;
  Currency HomesteadBeforeSplit;
  // The edit's starting point.
  Currency EditTotalTaxOriginal, EditAdministrationFeeOriginal, EditTotalTaxBillOriginal, EditHomesteadPercentOriginal;
  int16_t EditTaxExemptionIDOriginal = 0;
  // Certificates.
  bool IFTCertDefined = false;
  bool IFTCertTypeNew = false;
  // Levy exemption codes: in force now, last billed, to bill with.
  std::string LevyXCodeCurrent, LevyXCodeOldBilled, LevyXCodeNewBilled;
  // The allowed billing cycles of the change.
  std::vector<TBillingCycle> AllowedCycles;
  bool DenialAffected = false;
  TUIChangeEvent OnUIChange;

 protected:
  // Stores a changed factor in `target` and flags the values changed.
  void SetEqfactor(double& target, double factor);
  // Homestead := taxable x percent / 100 to four decimals, halves to even.
  void SplitHomestead();
  bool RecalcEditDetails();
  // Lines added in this edit are not on the stored bill the edit procedure
  // recomputes: their millage follows the same rule here when a value it
  // depends on changed.
  bool RecalcAddedEditLines(bool taxableChanged, bool equalizedChanged, bool homesteadChanged);
  // The amount of a levy on the bill's current values, and its millage.
  struct TLevyAmount {
    Currency Amount;
    Currency Millage;
  };
  TLevyAmount LevyAmountOnCurrentValues(int32_t taxID);
  // The split and new-bill recomputations.
  virtual bool RecalcSplitDetails();
  virtual bool RecalcNewDetails();
  // What a new bill's flat-rate and acreage levies are computed from.
  virtual Currency NewBillFlatRateMultiplier() const;
  virtual Currency NewBillDescribedAcres() const;
  // The certificate type entered for a new bill, empty when none.
  virtual std::string NewBillCertificateType() const;
  // The split mode's value check.
  virtual bool ValidateSplitValues(TStringList& messages);
  // Entering split mode: the values before the split, a fresh split information.
  void BeginSplitValues();
  // The fee change after Adminfeeyn changed.
  void AdminFeeAppliesChanged();
  // After a levy was added, edited or deleted.
  void LevyLinesChangedByHand();
  void RecordEditBaseline();
  void RequireDataInitialized(const char* message) const;

  bool FTaxableChanged = false;
  bool FEqualizedChanged = false;
  bool FHomesteadChanged = false;
  bool FLevyLinesChanged = false;

 private:
  // The class with its IFT/CFT answer, after the setter's checks.
  void ApplyPropertyclass(const std::string& propertyClass, bool isIFTCFT);
  TQVTaxBillMode FMode = TQVTaxBillMode::tbmView;
  bool FDataInitialized = false;
  bool FIsIFTCFTClass = false;
  TQVTaxBillUIChanges FUIChanges = 0;
  mutable std::unique_ptr<TQVTaxBillDetails> FDetails;
  // The split or new-bill information of the mode last entered.
  std::unique_ptr<TQVTaxBillSplitInfo> FModeInfo;
  mutable std::unique_ptr<TStringList> FOwnerNameAddress;
  mutable std::unique_ptr<TStringList> FRecipientNameAddress;
  mutable bool FDelinquent = false;
  mutable bool FDelinquentRead = false;
  mutable int FDenialBillMarker = 0;  // 0 not yet known, 1 on a denial bill, -1 not
};
