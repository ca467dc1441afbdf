/*
 * Recomputes a tax bill's levy lines, administration fee and totals after its values change, and
 * checks that a unit's billing cycle lets the bill be worked on. RecalcDetails picks a routine by
 * bill mode; the routine gets amounts from stored procedures and writes them onto the detail
 * lines, where a detail id of -1 marks a line that is not stored yet. The taxable, equalized and
 * homestead markers tell the edit recomputation what changed, and are cleared after its procedure
 * call returns. The fee is settled after the levies because it is calculated from their list.
 */
#include <set>
#include <string>

#include "ground/values/assertion_failed.h"
#include "ground/values/text_basics.h"
#include "ground/db/database_error.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"
#include "taxrules/rules/taxbills/tax_bill_split_info.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

// The database's refusal of a recomputation that would change nothing.
constexpr const char* TaxBillRecalcUnchanged = "E_RECALC_UNCHANGED";

const char* TaxBillChangedYN(bool changed) {
  return changed ? "Y" : "N";
}

// A value outside the three named cycles gives an empty name rather than an error.
std::string TaxBillCycleName(TBillingCycle cycle) {
  switch (cycle) {
    case TBillingCycle::bcPreLevy: return "Pre-Levy";
    case TBillingCycle::bcRegular: return "Regular";
    case TBillingCycle::bcPostSettlement: return "Post-Settlement";
  }
  return {};
}

}  // namespace

// Equalized comes first in the arguments: 50,000 equalized over 40,000 assessed gives 1.25. A zero
// equalized value over a positive assessed one gives 1, as do two zeros, but 500 over an assessed
// 0 has no ratio and throws.
double TQVTaxBill::EqualizationFactor(int32_t equalized, int32_t assessed) {
  if (assessed > 0 && equalized != 0) return static_cast<double>(equalized) / assessed;
  if (assessed <= 0 && assessed != equalized) throw EAssertionFailed("Invalid Assessed/Equalized ratio");
  return 1;
}

// Stores a factor without recomputing anything, so callers that need new levies must still run
// RecalcDetails. An unchanged factor sets no change bit.
void TQVTaxBill::SetEqfactor(double& target, double factor) {
  if (target == factor) return;
  target = factor;
  SetUIChange(tbuiValues);
}

// Divides the taxable value by the homestead percentage: 80,000 at 25% gives 20,000 homestead and
// 60,000 non-homestead.
void TQVTaxBill::SplitHomestead() {
  const __int128 scaled = static_cast<__int128>(GetHomesteadpercentCurrent().Raw()) * GetTaxableCurrent();
  const Currency homestead = Currency::FromRaw(RoundedDivide(scaled, 100, RoundingMode::HalfEven));
  SetHomesteadCurrent(homestead);
  // Taken as the remainder instead of being computed from its own percentage, so the two parts add
  // up to the taxable value however the first was rounded.
  SetNonhomesteadCurrent(Currency::FromUnits(GetTaxableCurrent()) - homestead);
}

// Entry point after a value change. It refuses view mode, runs the routine for the current mode,
// then refreshes the totals and tells the screen. Errors other than the unchanged refusal pass to
// the caller before the totals are touched.
void TQVTaxBill::RecalcDetails() {
  if (GetMode() == TQVTaxBillMode::tbmView) throw EAssertionFailed("Recalc details attempted in non-edit mode");
  bool changed = false;
  try {
    switch (GetMode()) {
      case TQVTaxBillMode::tbmEdit: changed = RecalcEditDetails(); break;
      case TQVTaxBillMode::tbmSplit: changed = RecalcSplitDetails(); break;
      case TQVTaxBillMode::tbmNew: changed = RecalcNewDetails(); break;
      case TQVTaxBillMode::tbmView: break;
    }
  } catch (const db::EDatabaseError& error) {
    // Nothing stored would change: those lines keep their amounts and the
    // change markers stay set for the next recomputation.
    if (!error.IsException(TaxBillRecalcUnchanged)) throw;
    // The refusal covers stored lines, while lines added in this edit may still depend on the
    // changed values. They are therefore recomputed here, and the fee follows if one of them
    // moved.
    if (GetMode() == TQVTaxBillMode::tbmEdit &&
        RecalcAddedEditLines(FTaxableChanged, FEqualizedChanged, FHomesteadChanged)) {
      RecalcAdminFeeDetails();
      changed = true;
    }
  }
  if (changed) SetUIChange(tbuiLevyLines);
  FLevyLinesChanged = false;
  LevyXCodeNewBilled = GetLevyX();
  RecalcTotals();
  NotifyChangesToUI();
}

// Brings the lines into step with the rows returned for the parcel and period: matching lines take
// new amounts, a fee line is added if needed, and stored lines without a row are removed. Returns
// whether anything was changed.
bool TQVTaxBill::RecalcEditDetails() {
  if (GetMode() != TQVTaxBillMode::tbmEdit) throw EAssertionFailed("Recalc edit details attempted in non-edit mode");
  TQVTaxBillDetails& details = Details();
  TJxTbillEditCalcExecUiResultSet* rows = RequiredStorage().JxTbillEditCalcExecUi(
      GetTaxperiod(), GetParcelnbr(), GetTaxableCurrent(), GetEqualizedCurrent(),
      static_cast<int32_t>(GetHomesteadCurrent().Units()), TaxBillChangedYN(FTaxableChanged), TaxBillChangedYN(FEqualizedChanged),
      TaxBillChangedYN(FHomesteadChanged));
  const bool taxableChanged = FTaxableChanged, equalizedChanged = FEqualizedChanged, homesteadChanged = FHomesteadChanged;
  // Copied first because the added lines further down still need the markers. Clearing comes after
  // the call, so an exception from it leaves them set.
  FTaxableChanged = FEqualizedChanged = FHomesteadChanged = false;

  bool changed = false;
  std::set<int32_t> returned;
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    const TJxTbillEditCalcExecUiResult& row = *rows->GetItem(i);
    TQVTaxBillDetail* line = nullptr;
    if (row.CALCULATIONMETHOD != "A") {
      // A row with no tax id and no amount stands for no line. Skipping it here also keeps id 0
      // out of the returned set.
      if (row.TAXID == 0 && row.NEW_CURRENT.IsZero()) continue;
      line = details.LineOfTaxID(row.TAXID);
    } else {
      const int index = details.TaxidToIndex(row.TAXID);
      // The fee may come back under a different tax id than the bill carries. The existing fee
      // line is then reused and given the new id below, so a second fee line is not added.
      line = index >= 0 ? details.GetItem(index) : details.LastAdminFeeLine();
      if (line == nullptr) {
        if (row.NEW_CURRENT.IsZero()) continue;
        if (row.TAXID < 1) throw EAssertionFailed("Undefined admin fee tax id");
        line = static_cast<TQVTaxBillDetail*>(details.AddVNSLevy(*this));
        changed = true;
      }
      line->SetTaxid(row.TAXID);
      line->SetUitaxcode(row.UITAXCODE);
      line->SetDescription(row.UITAXCODE);
      line->SetCalculationmethod("A");
      line->SetSubjecttoadminfeeyn("N");
      line->SetMillagerate(0);
    }
    returned.insert(row.TAXID);
    // A row marked X keeps its line on the bill, since its tax id is already in the returned set,
    // but its amount is not taken over.
    if (row.SUBJECTTOADMINFEEYN != "X") {
      line->SetLevycurrent(row.NEW_CURRENT);
      changed = true;
    }
  }
  // Runs backwards so that a deletion does not shift the lines still to be visited. Lines with id
  // -1 are kept, because the procedure works from stored data and would not return them.
  for (int i = details.Count() - 1; i >= 0; --i) {
    const TQVTaxBillDetail& line = *details.GetItem(i);
    if (returned.count(line.GetTaxid()) != 0 || line.GetTaxbilldetailid() == -1) continue;
    details.Delete(i);
    changed = true;
  }
  if (RecalcAddedEditLines(taxableChanged, equalizedChanged, homesteadChanged)) changed = true;
  // The rows can carry a fee even when the fee is switched off for this bill, so any amount they
  // set is put back to zero.
  if (!GetAdminFeeApplies()) {
    for (int i = 0; i < details.Count(); ++i) {
      TQVTaxBillDetail& line = *details.GetItem(i);
      if (!line.IsAdminFee() || line.GetLevycurrent().IsZero()) continue;
      line.SetLevycurrent(Currency());
      changed = true;
    }
  }
  if (changed) RecalcAdminFeeDetails();
  return changed;
}

// Recomputes the unsaved, non-fee lines whose calculation method depends on a changed value. The
// caller passes the markers because they may already be cleared on the bill.
bool TQVTaxBill::RecalcAddedEditLines(bool taxableChanged, bool equalizedChanged, bool homesteadChanged) {
  TQVTaxBillDetails& details = Details();
  bool changed = false;
  for (int i = 0; i < details.Count(); ++i) {
    TQVTaxBillDetail& line = *details.GetItem(i);
    if (line.GetTaxbilldetailid() != -1 || line.IsAdminFee()) continue;
    const std::string method = line.GetCalculationmethod();
    // A new taxable value also sets the homestead marker, so it reaches methods M, U and H. A new
    // homestead percentage alone reaches U and H, and a new equalized value reaches only E.
    const bool depends = (method == "M" && taxableChanged) || (method == "U" && homesteadChanged) ||
                         (method == "H" && (taxableChanged || homesteadChanged)) ||
                         (method == "E" && equalizedChanged);
    if (!depends) continue;
    const Currency amount = LevyAmountOnCurrentValues(line.GetTaxid()).Amount;
    if (amount == line.GetLevycurrent()) continue;
    line.SetLevycurrent(amount);
    changed = true;
  }
  return changed;
}

// Leaves the parent bill with what remains after the split values are taken out. Lines without a
// returned row keep their amounts.
bool TQVTaxBill::RecalcSplitDetails() {
  if (GetMode() != TQVTaxBillMode::tbmSplit) throw EAssertionFailed("Recalc split details attempted in non-split mode");
  TQVTaxBillDetails& details = Details();
  TJxTbillSplitCalcExecUiResultSet* rows = RequiredStorage().JxTbillSplitCalcExecUi(
      GetTaxperiod(), GetParcelnbr(), GetSplitInfo().GetParcelNbr(), GetTaxableSplit(), GetEqualizedSplit(),
      static_cast<int32_t>(GetHomesteadSplit().Units()), GetSplitInfo().GetAssignSpecialsYN());
  FTaxableChanged = FEqualizedChanged = FHomesteadChanged = false;
  bool changed = false;
  for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
    const TJxTbillSplitCalcExecUiResult& row = *rows->GetItem(i);
    TQVTaxBillDetail& line = *details.LineOfTaxID(row.TAXID);
    // The remainder holds only if the procedure started from the same parent amount as this bill.
    // A parent line of 300.00 on one side and 310.00 on the other stops the recomputation.
    if (line.GetLevyBeforeEdit() != row.PARENT_CURRENT) throw EAssertionFailed("Parent levy amount mismatch");
    line.SetLevycurrent(row.PARENT_REMAINING);
    changed = true;
  }
  return changed;
}

// Prices every non-fee line afresh whatever changed, so the change markers are not consulted. It
// returns true even for a bill without lines, and the screen is then told to show the levies
// again.
bool TQVTaxBill::RecalcNewDetails() {
  if (GetMode() != TQVTaxBillMode::tbmNew) throw EAssertionFailed("Recalc new details attempted in non-new mode");
  TQVTaxBillDetails& details = Details();
  // Halves go to the even unit: 20,000.50 is sent as 20,000 and 20,001.50 as 20,002.
  const int32_t homestead = static_cast<int32_t>(GetHomesteadCurrent().Round(0, RoundingMode::HalfEven).Units());
  for (int i = 0; i < details.Count(); ++i) {
    TQVTaxBillDetail& line = *details.GetItem(i);
    if (line.IsAdminFee()) continue;
    const TJxTbillTaxAtaxamountUiResult* amount = RequiredStorage().JxTbillTaxAtaxamountUi(
        line.GetTaxid(), GetTaxableCurrent(), GetEqualizedCurrent(), homestead, TaxBillIFTCertType(),
        NewBillFlatRateMultiplier(), NewBillDescribedAcres(), GetParcelnbr());
    line.SetLevycurrent(amount->ATAXAMOUNT);
  }
  // Without a period, and a unit or village to go with it, no fee can be looked up, so the levies
  // stand alone for now.
  if (Trim(GetTaxperiod()).empty() || (Trim(GetTaxunit()).empty() && Trim(GetVillagecode()).empty())) return true;
  // The fee follows the levies here whatever the fee switch says; the switch
  // takes effect when it or a levy changes.
  const TJxTbillFeeCalcFromlistmemResult* fee = RequiredStorage().JxTbillFeeCalcFromlistmem(
      GetTaxperiod(), GetTaxunit(), GetVillagecode(), "Y", details.BuildTaxIDLevyListWithoutFee(), "Y");
  AdminFeeIU(fee->ADMINFEETAXID, fee->UITAXCODE, fee->AFEEAMOUNT);
  return true;
}

// Recalculates the fee from the levies as they now stand on the bill, including amounts typed by
// hand. With the fee switched off the fee line is set to zero, not removed.
void TQVTaxBill::RecalcAdminFeeDetails() {
  TQVTaxBillDetails& details = Details();
  if (details.Count() == 0) return;
  if (!GetAdminFeeApplies()) {
    SetAdminFee(Currency());
    return;
  }
  const std::string list = details.BuildTaxIDLevyListWithoutFee();
  if (GetMode() == TQVTaxBillMode::tbmNew) {
    const TJxTbillFeeCalcFromlistmemResult* fee =
        RequiredStorage().JxTbillFeeCalcFromlistmem(GetTaxperiod(), GetTaxunit(), GetVillagecode(), "Y", list, "Y");
    AdminFeeIU(fee->ADMINFEETAXID, fee->UITAXCODE, fee->AFEEAMOUNT);
    return;
  }
  // A bill that is not new is identified to the procedure by the bill id of its first line, which
  // is why an empty bill has to return earlier.
  const TJxTbillFeeCalcFromlistuiResult* fee =
      RequiredStorage().JxTbillFeeCalcFromlistui(details.GetItem(0)->GetTaxbillid(), "Y", list, "Y");
  if (fee->AFEEAMOUNT.IsZero()) {
    SetAdminFee(Currency());
    return;
  }
  // A missing line is added under the fee tax id of the unit's control record, while the lookup
  // uses the id the procedure returned. The two must agree or the lookup throws.
  EnsureAdminFeeExists(fee->AFEEAMOUNT);
  const int index = details.TaxidToIndex(fee->ADMINFEETAXID);
  if (index < 0) throw EAssertionFailed("Admin Fee TaxID not found within tax bill");
  details.GetItem(index)->SetLevycurrent(fee->AFEEAMOUNT);
}

// Changes an existing fee line and never adds one. A zero fee without a line is already correct; a
// nonzero one has nowhere to go and throws.
void TQVTaxBill::SetAdminFee(Currency amount) {
  TQVTaxBillDetail* line = Details().LastAdminFeeLine();
  if (line == nullptr) {
    if (!amount.IsZero()) throw EAssertionFailed("Admin Fee levy not found");
    return;
  }
  line->SetLevycurrent(amount);
}

// Updates the first fee line or adds one. A zero amount does not create a line, but it does
// overwrite the amount of an existing one.
void TQVTaxBill::AdminFeeIU(int32_t feeTaxID, const std::string& code, Currency amount) {
  TQVTaxBillDetails& details = Details();
  TQVTaxBillDetail* line = details.FirstAdminFeeLine();
  if (line == nullptr && amount.IsZero()) return;
  if (feeTaxID <= 0) throw EAssertionFailed("No admin fee levy defined for TUC");
  if (line == nullptr) line = static_cast<TQVTaxBillDetail*>(details.AddVNSLevy(*this));
  line->SetTaxid(feeTaxID);
  line->SetUitaxcode(code);
  line->SetDescription(code);
  line->SetCalculationmethod("A");
  line->SetSubjecttoadminfeeyn("N");
  line->SetMillagerate(0);
  line->SetLevycurrent(amount);
}

// Does nothing when the bill has a fee line, when the amount is zero, or when the unit has no
// control record. In the last two cases the caller still finds no fee line.
void TQVTaxBill::EnsureAdminFeeExists(Currency amount) {
  if (Details().FirstAdminFeeLine() != nullptr) return;
  const TTaxUnitControlBO* control = GetTaxUnitControl();
  if (control != nullptr) AdminFeeIU(control->GetAdminfeetaxid(), "FEE", amount);
}

// Throws if the unit, or the village when the unit is blank, has no setup for the period, or if
// its cycle is not among the allowed ones. With the period blank, or both places blank, there is
// nothing to check yet.
void TQVTaxBill::CheckBillingCycleChange(const std::string& period, const std::string& unit,
                                         const std::string& village) {
  if (Trim(period).empty() || (Trim(unit).empty() && Trim(village).empty())) return;
  const TTaxUnitControlBO* control = TTaxPeriod::GetTaxUnitControl(period, unit, village);
  const std::string place = Trim(unit).empty() ? "village code " + village : "Tax unit " + unit;
  if (control == nullptr)
    throw EQVTaxBillException(this,
                              place + " is not yet defined for period " + period +
                                  ".\r\n\r\nDetails may be entered in the Tax Roll Setup workspace.",
                              false, UIChangeBit(tbuiBillOrCycleError));
  // Only editing and creating depend on the cycle. In view and split mode the verb stays null and
  // the check ends once the control record has been found.
  const char* verb = nullptr;
  if (GetMode() == TQVTaxBillMode::tbmEdit) verb = "edited";
  if (GetMode() == TQVTaxBillMode::tbmNew) verb = "created";
  if (verb == nullptr) return;
  const TBillingCycle cycle = control->GetBillingCycle(0);
  for (TBillingCycle allowed : AllowedCycles)
    if (allowed == cycle) return;
  throw EQVTaxBillInvalidCycle(this,
                               std::string("Tax bill cannot be ") + verb + " created for unit " + place +
                                   " in tax period " + period + " because the unit is in " + TaxBillCycleName(cycle) +
                                   " billing cycle.",
                               false, UIChangeBit(tbuiBillOrCycleError));
}
