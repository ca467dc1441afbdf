/*
 * Applies changes made to a bill by its user: values, class, unit, period, fee and single levies.
 * A value setter ignores an unchanged value, refuses an impossible one, stores the rest, sets the
 * matching change marker and calls RecalcDetails, which reads that marker. Changes to single levy
 * lines go through LevyLinesChangedByHand instead, which refreshes the fee and totals but leaves
 * the other amounts alone. RecalcDetails refuses view mode, so setters that may run there test the
 * mode first or do not call it.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxes.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/reference/classe.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"

namespace {

// Round as the program rounds a value to whole units: halves to even.
int32_t TaxBillRoundHalfEven(double value) {
  // nearbyint follows the current floating-point rounding mode. Under the default one, 2.5 becomes
  // 2 and 3.5 becomes 4.
  return static_cast<int32_t>(std::nearbyint(value));
}

// A value or amount no bill can have is refused before anything changes,
// so that it never reaches the levies or an adjustment receipt.
void RefuseBelowZero(TQVTaxBill* bill, bool belowZero, const std::string& what) {
  if (belowZero) throw EQVTaxBillException(bill, what + " cannot be negative", true);
}

}  // namespace

// The factor is held and the equalized value follows: 40,000 assessed at 1.25 gives 50,000
// equalized. The taxable value is not touched.
void TQVTaxBill::BO_SetAssessedCurrent(int32_t value) {
  if (value == GetAssessedCurrent()) return;
  RefuseBelowZero(this, value < 0, "Assessed value");
  SetAssessedCurrent(value);
  SetEqualizedCurrent(TaxBillRoundHalfEven(value * EqFactorCurrent));
  FEqualizedChanged = true;
  SetUIChange(tbuiValues);
  RecalcDetails();
}

void TQVTaxBill::BO_SetEqualizationFactorCurrent(double value) {
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  // Both 0 and 100 are accepted.
  if (!(value >= 0 && value <= 100)) throw std::runtime_error("Equalization factor out of range");
  if (value == EqFactorCurrent) return;
  EqFactorCurrent = value;
  SetEqualizedCurrent(TaxBillRoundHalfEven(value * GetAssessedCurrent()));
  FEqualizedChanged = true;
  SetUIChange(tbuiValues);
  RecalcDetails();
}

void TQVTaxBill::BO_SetEqualizedCurrent(int32_t value) {
  if (value == GetEqualizedCurrent()) return;
  RefuseBelowZero(this, value < 0, "Equalized value");
  // The factor is derived first: an impossible ratio changes nothing.
  double factor = EqFactorCurrent;
  // Here the factor follows the two values: 50,000 over 40,000 makes it 1.25. In split mode the
  // current factor is kept.
  if (GetMode() != TQVTaxBillMode::tbmSplit) factor = EqualizationFactor(value, GetAssessedCurrent());
  SetEqualizedCurrent(value);
  FEqualizedChanged = true;
  if (GetMode() != TQVTaxBillMode::tbmSplit) SetEqfactor(EqFactorCurrent, factor);
  SetUIChange(tbuiValues);
  RecalcDetails();
}

void TQVTaxBill::BO_SetTaxableCurrent(int32_t value) {
  if (value == GetTaxableCurrent()) return;
  RefuseBelowZero(this, value < 0, "Taxable value");
  SetTaxableCurrent(value);
  FTaxableChanged = true;
  // The percentage stays and the amounts move: at 25%, going from 80,000 to 100,000 takes the
  // homestead part from 20,000 to 25,000. Levies based on homestead must therefore be recomputed
  // as well, hence the second marker.
  SplitHomestead();
  FHomesteadChanged = true;
  SetUIChange(tbuiValues);
  RecalcDetails();
}

// The range is tested before anything else. On a bill with denial bill id 1 a different percentage
// is refused, but setting the same one again passes quietly.
void TQVTaxBill::BO_SetHomesteadPercentCurrent(Currency value) {
  if (value < Currency() || value > Currency::FromUnits(100))
    throw std::runtime_error("Exemption % cannot be less than zero or greater than 100");
  if (value == GetHomesteadpercentCurrent()) return;
  if (GetDenialBillID() == 1) throw std::runtime_error("Exemption cannot be changed as this bill is part of a denial bill");
  SetHomesteadpercentCurrent(value);
  SplitHomestead();
  FHomesteadChanged = true;
  // With no percentage left there is no exemption to name, so its id is cleared too.
  if (value.IsZero() && GetMode() != TQVTaxBillMode::tbmView) SetTaxexemptionidCurrent(0);
  SetUIChange(tbuiValues);
  RecalcDetails();
}

void TQVTaxBill::BO_SetTaxexemptionidcurrent(int16_t value) {
  if (value != GetTaxexemptionidCurrent()) SetTaxexemptionidCurrent(value);
}

void TQVTaxBill::BO_SetPropertyclass(const std::string& value) {
  const std::string propertyClass = value.substr(0, 3);
  if (Trim(propertyClass).empty()) throw std::runtime_error("A property class must be specified");
  if (propertyClass == GetPropertyclass()) return;
  const TCustomViewClasse* row = RequiredStorage().TViewClasses_ByPK(propertyClass);
  if (row == nullptr) throw EQVTaxBillException(this, "Invalid class specified.", true);
  // A row that is not a TClasse counts as a class without the IFT/CFT flag.
  const auto* classe = dynamic_cast<const TClasse*>(row);
  ApplyPropertyclass(propertyClass, classe != nullptr && classe->GetIsIFTCFT());
}

// Stores the class without checking that it exists and treats it as not IFT/CFT, so a flag set by
// an earlier class is dropped.
void TQVTaxBill::SetPropertyclassWithoutLookup(const std::string& value) {
  ApplyPropertyclass(value.substr(0, 3), false);
}

// Stores the class and, on a new bill whose IFT/CFT flag changes, brings values and levies into
// line with it. On other bills only the flag, the class and the certificate default are dealt
// with.
void TQVTaxBill::ApplyPropertyclass(const std::string& propertyClass, bool isIFTCFT) {
  const bool flagChanged = isIFTCFT != FIsIFTCFTClass;
  if (flagChanged) {
    FIsIFTCFTClass = isIFTCFT;
    if (GetMode() == TQVTaxBillMode::tbmNew) {
      SetUIChange(tbuiValues);
      if (isIFTCFT) {
        BO_SetHomesteadPercentCurrent(Currency());
        // Assessed goes before equalized because it takes equalized to 0 while leaving the factor
        // alone. The next call then has work to do only if assessed was already 0.
        BO_SetAssessedCurrent(0);
        BO_SetEqualizedCurrent(0);
      }
    }
  }
  SetPropertyclass(propertyClass);
  DefaultIFTCertTypeNew();
  // A new bill's levies are reckoned with the certificate type of its class.
  if (flagChanged && GetMode() == TQVTaxBillMode::tbmNew) RecalcDetails();
  NotifyChangesToUI();
}

void TQVTaxBill::BO_SetSchooldistrict(const std::string& value) {
  const std::string district = value.substr(0, 5);
  if (Trim(district).empty()) throw std::runtime_error("A school district must be specified");
  SetSchooldistrict(district);
}

// Choosing the same unit again is not skipped: the cycle check and the recomputation run each
// time.
void TQVTaxBill::BO_SetTaxUnit(const std::string& value) {
  const std::string unit = value.substr(0, 3);
  if (Trim(unit).empty()) throw EQVTaxBillException(this, "A tax unit must be specified", true);
  // Checked before it is stored, so that a refused unit leaves the bill as it was.
  CheckBillingCycleChange(GetTaxperiod(), unit, GetVillagecode());
  SetTaxunit(unit);
  if (GetMode() != TQVTaxBillMode::tbmView) RecalcDetails();
}

void TQVTaxBill::BO_SetTaxperiod(const std::string& value) {
  const std::string period = value.substr(0, 3);
  if (Trim(period).empty()) throw EQVTaxBillException(this, "A tax period must be specified.", true);
  if (period == GetTaxperiod()) return;
  FDenialBillMarker = 0;
  SetTaxperiod(period);
  if (GetMode() != TQVTaxBillMode::tbmNew) return;
  // On a new bill the period decides the values, so they are loaded before the levies are computed
  // from them. The two checks come last, and an exception from them reaches the caller with the
  // new period and levies already in place.
  LoadValuesForTaxPeriod(nullptr);
  ResetNewBillLevyX();
  RecalcDetails();
  CheckBillExists(GetParcelnbr(), period);
  CheckBillingCycleChange(period, GetTaxunit(), GetVillagecode());
}

void TQVTaxBill::BO_SetAdminFeeYN(const std::string& value) {
  // Compared as text, so going from y to Y is stored and recomputes the fee, although both mean
  // that the fee applies.
  const std::string flag = value.substr(0, 1);
  if (flag == GetAdminfeeyn()) return;
  SetAdminfeeyn(flag);
  AdminFeeAppliesChanged();
}

bool TQVTaxBill::GetAdminFeeApplies() const {
  return UpperCase(GetAdminfeeyn()) == "Y";
}

void TQVTaxBill::SetAdminFeeApplies(bool value) {
  if (value == GetAdminFeeApplies()) return;
  SetAdminfeeyn(value ? "Y" : "N");
  AdminFeeAppliesChanged();
}

// Only the fee and the totals depend on the switch, so the levy lines are not recomputed. In view
// mode the flag is stored and nothing is calculated.
void TQVTaxBill::AdminFeeAppliesChanged() {
  if (GetMode() == TQVTaxBillMode::tbmView) return;
  RecalcAdminFeeDetails();
  RecalcTotals();
  if (GetAdminFeeApplies()) SetUIChange(tbuiAdminFeeOn);
  NotifyChangesToUI();
}

bool TQVTaxBill::GetDeferInterest() const {
  return UpperCase(GetDeferredyn()) == "Y";
}

void TQVTaxBill::SetDeferInterest(bool value) {
  SetDeferredyn(value ? "Y" : "N");
}

// Puts a typed fee on the fee line, adding the line if the unit's control record allows it. The
// fee is not recalculated here, as that would replace the typed amount; a later levy change or
// recomputation does replace it.
void TQVTaxBill::BO_SetAdminFeeCurrent(Currency value) {
  if (value == AdminfeeCurrent) return;
  RefuseBelowZero(this, value < Currency(), "Admin fee");
  EnsureAdminFeeExists(value);
  SetAdminFee(value);
  RecalcTotals();
  NotifyChangesToUI();
  FLevyLinesChanged = true;
}

// Shared ending for adding, editing and deleting a levy. It avoids RecalcDetails, which would
// overwrite amounts entered by hand and clear the marker set here.
void TQVTaxBill::LevyLinesChangedByHand() {
  RecalcAdminFeeDetails();
  RecalcTotals();
  NotifyChangesToUI();
  FLevyLinesChanged = true;
}

// Adds a levy priced on the bill's current values, or with replace set rewrites the line that has
// the same tax id. Without replace a duplicate is refused. Fee levies are refused in both cases,
// since the fee line is managed by the fee routines.
void TQVTaxBill::AddLevy(int32_t taxID, bool replace) {
  TQVTaxBillDetails& details = Details();
  const int index = details.TaxidToIndex(taxID);
  if (index >= 0 && !replace) {
    const TQVTaxBillDetail& line = *details.GetItem(index);
    throw EQVTaxBillLevyExists(
        this, "Tax code '" + line.GetUitaxcode() + " " + line.GetDescription() + "' already exists within bill", true);
  }
  const TCustomViewTax* levy = RequiredStorage().TViewTaxes_ByPK(taxID);
  if (levy == nullptr) throw std::runtime_error("Tax levy " + std::to_string(taxID) + " is not defined");
  if (levy->GetCalculationmethod() == "A") throw std::runtime_error("Cannot add admin fee levy type");

  // The amount first: a failed computation adds no line.
  const TLevyAmount amount = LevyAmountOnCurrentValues(taxID);

  TQVTaxBillDetail* line =
      index >= 0 ? details.GetItem(index) : static_cast<TQVTaxBillDetail*>(details.AddVNSLevy(*this));
  line->SetTaxid(levy->GetTaxid());
  line->SetUitaxcode(levy->GetUitaxcode());
  line->SetDescription(levy->GetDescription());
  line->SetAuthoritycode(levy->GetAuthoritycode());
  line->SetDisburseto(levy->GetDisburseto());
  line->SetCalculationmethod(levy->GetCalculationmethod());
  line->SetSubjecttoadminfeeyn(levy->GetSubjecttoadminfeeyn());
  line->SetMillagerate(amount.Millage.ToDouble());
  line->SetLevycurrent(amount.Amount);
  SetUIChange(tbuiLevyLines);
  SetUIChange(tbuiLevyAdded);
  LevyLinesChangedByHand();
}

// Gives the amount and millage of one levy without touching the bill. A new bill sends its
// certificate type, flat rate multiplier and acres along; other bills are priced from the parcel
// number and the three values.
TQVTaxBill::TLevyAmount TQVTaxBill::LevyAmountOnCurrentValues(int32_t taxID) {
  if (GetMode() == TQVTaxBillMode::tbmNew) {
    const TJxTbillTaxAtaxamountUiResult* result = RequiredStorage().JxTbillTaxAtaxamountUi(
        taxID, GetTaxableCurrent(), GetEqualizedCurrent(),
        static_cast<int32_t>(GetHomesteadCurrent().Round(0, RoundingMode::HalfEven).Units()), TaxBillIFTCertType(),
        NewBillFlatRateMultiplier(), NewBillDescribedAcres(), GetParcelnbr());
    return {result->ATAXAMOUNT, result->MILLAGERATE};
  }
  const TJxTbillTaxAtaxamountResult* result =
      RequiredStorage().JxTbillTaxAtaxamount(taxID, GetParcelnbr(), GetTaxableCurrent(), GetEqualizedCurrent(),
                                            static_cast<int32_t>(GetHomesteadCurrent().Units()));
  return {result->ATAXAMOUNT, result->MILLAGERATE};
}

// Zero is accepted as an amount. An unchanged amount returns early, so the fee is not recalculated
// and the lines are not marked as changed.
void TQVTaxBill::EditLevy(int32_t taxID, Currency amount) {
  TQVTaxBillDetail& line = *Details().LineOfTaxID(taxID);
  if (amount == line.GetLevycurrent()) return;
  RefuseBelowZero(this, amount < Currency(), "Levy amount of " + Trim(line.GetUitaxcode()));
  line.SetLevycurrent(amount);
  LevyLinesChangedByHand();
}

// A line added in this edit, or on a new bill, is really removed. Any other line stays with a zero
// amount: deleting a stored levy of 100.00 leaves it at 0.00, and deleting it again does nothing.
void TQVTaxBill::DeleteLevy(int32_t taxID) {
  TQVTaxBillDetails& details = Details();
  const int index = details.TaxidToIndexOrException(taxID);
  TQVTaxBillDetail& line = *details.GetItem(index);
  const bool addedNow = GetMode() == TQVTaxBillMode::tbmEdit || GetMode() == TQVTaxBillMode::tbmNew;
  if (addedNow && line.GetTaxbilldetailid() == -1) {
    details.Delete(index);
  } else if (!line.GetLevycurrent().IsZero()) {
    line.SetLevycurrent(Currency());
  } else {
    return;
  }
  SetUIChange(tbuiLevyLines);
  LevyLinesChangedByHand();
}
