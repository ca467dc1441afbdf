/*
 * Moves part of a parent bill's values and levies to a child parcel. BeginSplitValues records the
 * parent's figures first; the setters then check the child's share against that record and write
 * the remainder back to the bill, so a share is a total and not a further step. The child's
 * equalized value is worked out from its assessed share and EqFactorSplit. Moving the whole
 * assessed or the whole taxable value takes the other along.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include "ground/values/string_list.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/tax_bill_split_info.h"

namespace {

// A split value rounded to whole units, halves to even.
int32_t SplitRoundHalfEven(double value) {
  // nearbyint follows the current floating-point rounding mode; under the default mode 2.5 gives 2
  // and 3.5 gives 4.
  return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

void TQVTaxBill::BeginSplitValues() {
  // Has to come before the copies below, which become the limits and starting amounts of the split
  // setters.
  RecalcTotals();
  EqFactorBeforeSplit = EqFactorCurrent;
  AssessedBeforeSplit = GetAssessedCurrent();
  EqualizedBeforeSplit = GetEqualizedCurrent();
  TaxableBeforeSplit = GetTaxableCurrent();
  HomesteadBeforeSplit = GetHomesteadCurrent();
  EqFactorSplit = EqFactorBeforeSplit;
  FModeInfo = std::make_unique<TQVTaxBillSplitInfo>(*this);
}

TQVTaxBillSplitInfo& TQVTaxBill::GetSplitInfo() const {
  // Split mode alone is not enough: BeginSplitValues must also have created the info object.
  if (GetMode() != TQVTaxBillMode::tbmSplit || FModeInfo == nullptr)
    throw std::runtime_error("SplitInfo property only available in split mode");
  return *FModeInfo;
}

int32_t TQVTaxBill::GetEqualizedSplit() const {
  return SplitRoundHalfEven(GetAssessedSplit() * EqFactorSplit);
}

void TQVTaxBill::SetAssessedSplit(int32_t value) {
  if (value == GetAssessedSplit()) return;
  if (value < 0 || value > AssessedBeforeSplit)
    throw std::runtime_error("Assessed value cannot be negative, or exceed parent value");
  if (SplitRoundHalfEven(EqFactorSplit * value) > EqualizedBeforeSplit)
    throw std::runtime_error("Assessed value too large. New equalized value would exceed parent.");
  // The parent's assessed value changes before GetEqualizedSplit is used below, because that
  // multiplies the child's assessed share by the factor. From 100000 assessed and 95000 equalized
  // at factor 0.95, a share of 30000 leaves the parent 70000 and 95000 - 28500 = 66500.
  SetAssessedCurrent(AssessedBeforeSplit - value);
  SetUIChange(tbuiValues);
  // The whole assessed value moves at the parent's factor; the equalized
  // value follows it in either case, so the parent keeps none of it then.
  if (value == AssessedBeforeSplit) EqFactorSplit = EqFactorBeforeSplit;
  BO_SetEqualizedCurrent(EqualizedBeforeSplit - GetEqualizedSplit());
  FEqualizedChanged = true;
  // SetTaxableSplit calls back here with the full assessed value; the equality test at the top
  // ends that round trip.
  if (value == AssessedBeforeSplit) SetTaxableSplit(TaxableBeforeSplit);
  NotifyChangesToUI();
}

void TQVTaxBill::SetEqualizationFactorSplit(double value) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(value >= 0 && value <= 100)) throw std::runtime_error("Child equalization factor out of range");
  if (value == EqFactorSplit) return;
  const int32_t equalized = SplitRoundHalfEven(value * GetAssessedSplit());
  // Checked before anything is stored, so a refused factor leaves the parent's value and
  // EqFactorSplit as they were.
  if (equalized > EqualizedBeforeSplit)
    throw std::runtime_error("Equalization factor too large. New equalized value would exceed parent amount.");
  SetEqualizedCurrent(EqualizedBeforeSplit - equalized);
  FEqualizedChanged = true;
  EqFactorSplit = value;
  SetUIChange(tbuiValues);
  RecalcDetails();
}

void TQVTaxBill::SetEqualizedSplit(int32_t value) {
  if (value == GetEqualizedSplit()) return;
  if (value < 0 || value > EqualizedBeforeSplit)
    throw std::runtime_error("Equalized value cannot be negative, or exceed parent value");
  BO_SetEqualizedCurrent(EqualizedBeforeSplit - value);
}

void TQVTaxBill::SetTaxableSplit(int32_t value) {
  if (value == GetTaxableSplit()) return;
  if (value < 0 || value > TaxableBeforeSplit)
    throw std::runtime_error("Taxable value cannot be negative, or exceed parent");
  BO_SetTaxableCurrent(TaxableBeforeSplit - value);
  if (value == TaxableBeforeSplit) SetAssessedSplit(AssessedBeforeSplit);
}

void TQVTaxBill::SetHomesteadSplit(Currency value) {
  if (value == GetHomesteadSplit()) return;
  if (value < Currency() || value > HomesteadBeforeSplit)
    throw std::runtime_error("Homestead value cannot be negative, or exceed parent value");
  SetHomesteadCurrent(HomesteadBeforeSplit - value);
  FHomesteadChanged = true;
}

void TQVTaxBill::EditSplit(int32_t taxID, Currency amount) {
  const TQVTaxBillDetail& line = *Details().LineOfTaxID(taxID);
  if (amount == line.GetSplitAmount()) return;
  if (amount < Currency() || amount > line.GetLevyBeforeEdit())
    throw std::runtime_error("Amount cannot exceed parent, or be negative");
  // The levy edit receives what stays with the parent: 500 before the edit and a split amount of
  // 120 pass 380.
  EditLevy(taxID, line.GetLevyBeforeEdit() - amount);
}

bool TQVTaxBill::ValidateSplitValues(TStringList& messages) {
  // Equal values pass; only a taxable share above the equalized one adds the message.
  if (GetEqualizedSplit() >= GetTaxableSplit()) return true;
  messages.Add("taxable=Taxable value is greater than the Equalized Value.");
  return false;
}
