/*
 * Keeps the percentage and waiver choices of the earlier bills a denial may cover, and reports
 * changes to them as text. A setter on a period checks the value, stores it and then calls Raise,
 * which goes through the list's PCChange to the OnPCChange handler. Reads of the summed amounts
 * take another path: CheckTotals asks the list, and the list asks its bill to rebuild the sums
 * when they are not marked current. That mark is shared by the whole list, so one rebuild serves
 * all its periods. A period in no list, or a list without a bill, returns the stored sums as they
 * stand.
 */
#include "taxperiods/rules/denial_periods.h"

#include <memory>

#include "ground/values/money_texts.h"
#include "ground/values/qor_strings_flags.h"
#include "ground/values/qor_typinfo.h"
#include "framework/rules/business_rule_errors.h"
#include "taxperiods/rules/wg_denial_bill.h"

namespace {

std::string PercentText(Currency value) {
  return value.ToString();
}

}  // namespace

// Null when the period is in no collection or in one that is not a TPeriodItems, so callers test
// the result before using it.
TPeriodItems* TPeriodItem::Items() const {
  return dynamic_cast<TPeriodItems*>(Collection());
}

void TPeriodItem::CheckTotals() const {
  if (TPeriodItems* items = Items()) items->CheckPeriodTotals();
}

// The getters of summed amounts call CheckTotals before touching their field. A new getter over
// such a field must do the same, or it can return sums from before the last InvalidateTotals.
Currency TPeriodItem::GetDenialAmount() const {
  CheckTotals();
  return FDenialAmount;
}

Currency TPeriodItem::GetDenialBillAmount() const {
  CheckTotals();
  return FDenialBillAmount;
}

Currency TPeriodItem::GetDenialPaid() const {
  CheckTotals();
  return FDenialPaid;
}

Currency TPeriodItem::GetInterestAmount() const {
  CheckTotals();
  return FInterestAmount;
}

TDateTime TPeriodItem::GetInterestDate() const {
  CheckTotals();
  return FInterestDate;
}

int32_t TPeriodItem::GetInterestMonths() const {
  CheckTotals();
  return FInterestMonths;
}

int32_t TPeriodItem::GetGraceMonths() const {
  CheckTotals();
  return FGraceMonths;
}

Currency TPeriodItem::GetPenaltyAmount() const {
  CheckTotals();
  return FPenaltyAmount;
}

// The amount is shown when the bill is in its WG edit or the period has no positive FDelinquentid;
// otherwise the mask text replaces it. A period without a list or bill counts as not in edit, so
// there the id alone decides.
std::string TPeriodItem::Masked(Currency value) const {
  const TPeriodItems* items = Items();
  const bool inWGEdit = items != nullptr && items->Bill() != nullptr && items->Bill()->InWGEdit();
  return inWGEdit || FDelinquentid <= 0 ? CurToString(value) : std::string(WGBillMask);
}

std::string TPeriodItem::GetDenialAmountWGStr() const {
  return Masked(GetDenialAmount());
}

std::string TPeriodItem::GetDenialPaidWGStr() const {
  return Masked(GetDenialPaid());
}

// The waiver is tested first, so a waived period shows "(waived)" both in and out of the edit, and
// no totals are rebuilt for it.
std::string TPeriodItem::GetInterestAmountWGStr() const {
  return FWaiveInterest ? "(waived)" : Masked(GetInterestAmount());
}

Currency TPeriodItem::GroupPC() const {
  const TPeriodItems* items = Items();
  return items != nullptr ? items->GetGroupPC() : Currency();
}

void TPeriodItem::ResetTotals() {
  FOriginalBaseDue = FOriginalBasePaid = Currency();
}

// The entry ends with "/" but does not start with one: callers put a single "/" in front and can
// then join several entries. Period W06 at 0 percent with only the interest waived gives
// "W06=0=Y=N/".
std::string TPeriodItem::MarkedEntry() const {
  return FTaxPeriod + "=" + PercentText(FNewHomesteadPC) + "=" + BooleanToStrYN(FWaiveInterest) + "=" +
         BooleanToStrYN(FWaivePenalty) + "/";
}

void TPeriodItem::Raise(const std::string& text) {
  if (TPeriodItems* items = Items()) items->PCChange(text);
}

// The checks all come before the first assignment, so a refused value leaves both the percentage
// and the mark alone. No separate upper limit is tested, because the original percentage is the
// ceiling.
void TPeriodItem::SetNewHomesteadPC(Currency value) {
  if (value == FNewHomesteadPC) return;
  if (value < Currency()) throw EVNSBRException(DenialNegativePCMessage);
  // Cutting to two decimals must change nothing: 12.34 passes, while 12.345 is cut to 12.34,
  // differs and is refused.
  if (value != value.Round(2, RoundingMode::TowardZero)) throw EVNSBRException(DenialPCDecimalsMessage);
  if (value > FOriginalHomesteadPC) throw EVNSBRException(DenialReduceOnlyMessage);
  FNewHomesteadPC = value;
  // A percentage that differs from the original marks the period, so that it is included in
  // GetSelectedPeriodPCString.
  if (value != FOriginalHomesteadPC) FIsGroupedPC = true;
  Raise("/" + MarkedEntry());
}

// The percentage is picked and checked before anything is stored. With a group percentage of 50, a
// period whose original is 40 cannot be marked; unmarking always passes, since it takes the
// original itself.
void TPeriodItem::SetIsGroupedPC(bool value) {
  if (value == FIsGroupedPC) return;
  const Currency percent = value ? GroupPC() : FOriginalHomesteadPC;
  if (percent > FOriginalHomesteadPC) throw EVNSBRException(DenialReduceOnlyMessage);
  FIsGroupedPC = value;
  FNewHomesteadPC = percent;
  // An unmarked period is reported with nothing after the equals sign, as in "/W06=/", the same
  // form GetPeriodPCString gives it.
  Raise(value ? "/" + MarkedEntry() : "/" + FTaxPeriod + "=/");
}

void TPeriodItem::SetWaiveInterest(bool value) {
  if (value == FWaiveInterest) return;
  FWaiveInterest = value;
  Raise("/" + MarkedEntry());
}

void TPeriodItem::SetWaivePenalty(bool value) {
  if (value == FWaivePenalty) return;
  FWaivePenalty = value;
  Raise("/" + MarkedEntry());
}

// Copies fields directly, so no percentage check runs and no change is raised. A source of another
// class throws std::bad_cast before anything is copied. The copy's getters still consult the list
// it belongs to, so if that list has a bill, call ValidateTotals on it or the first read asks for
// a rebuild.
void TPeriodItem::Clone(const TCustomModel& source) {
  const auto& from = dynamic_cast<const TPeriodItem&>(source);
  // The lines below read the source's fields without its getters, so its sums must be made current
  // here.
  from.CheckTotals();
  FCurrentPrevOwnerID = from.FCurrentPrevOwnerID;
  FDenialAmount = from.FDenialAmount;
  FDenialBillAmount = from.FDenialBillAmount;
  FDenialPaid = from.FDenialBillAmount - from.FDenialAmount;
  FInterestAmount = from.FInterestAmount;
  FInterestDate = from.FInterestDate;
  FInterestMonths = from.FInterestMonths;
  FGraceMonths = from.FGraceMonths;
  FIsGroupedPC = from.FIsGroupedPC;
  FNewHomesteadPC = from.FNewHomesteadPC;
  FOriginalBaseDue = from.FOriginalBaseDue;
  FOriginalBasePaid = from.FOriginalBasePaid;
  FOriginalHomesteadPC = from.FOriginalHomesteadPC;
  FOwnerFullName = from.FOwnerFullName;
  FPenaltyAmount = from.FPenaltyAmount;
  FTaxableOriginal = from.FTaxableOriginal;
  FTaxPeriod = from.FTaxPeriod;
  FWaiveInterest = from.FWaiveInterest;
  FWaivePenalty = from.FWaivePenalty;
  FDelinquentid = from.FDelinquentid;
}

const TPropTable& TPeriodItem::PropTable() const {
  using P = TPeriodItem;
  // Only the mark, the new percentage and the two waivers have setters here, and these are the
  // checking ones, so a write by property name obeys the same rules as a direct call.
  static const TPropInfo properties[] = {
      MakeProp<TPropKind::String, &P::GetCurrentPrevOwnerID, nullptr>("CurrentPrevOwnerID"),
      MakeProp<TPropKind::Currency, &P::GetDenialAmount, nullptr>("DenialAmount"),
      MakeProp<TPropKind::String, &P::GetDenialAmountWGStr, nullptr>("DenialAmountWGStr"),
      MakeProp<TPropKind::Currency, &P::GetDenialBillAmount, nullptr>("DenialBillAmount"),
      MakeProp<TPropKind::Currency, &P::GetDenialPaid, nullptr>("DenialPaid"),
      MakeProp<TPropKind::String, &P::GetDenialPaidWGStr, nullptr>("DenialPaidWGStr"),
      MakeProp<TPropKind::Currency, &P::GetInterestAmount, nullptr>("InterestAmount"),
      MakeProp<TPropKind::String, &P::GetInterestAmountWGStr, nullptr>("InterestAmountWGStr"),
      MakeProp<TPropKind::Date, &P::GetInterestDate, nullptr>("InterestDate"),
      MakeProp<TPropKind::Integer, &P::GetInterestMonths, nullptr>("InterestMonths"),
      MakeProp<TPropKind::Integer, &P::GetGraceMonths, nullptr>("GraceMonths"),
      MakeProp<TPropKind::Boolean, &P::GetIsGroupedPC, &P::SetIsGroupedPC>("IsGroupedPC"),
      MakeProp<TPropKind::Currency, &P::GetNewHomesteadPC, &P::SetNewHomesteadPC>("NewHomesteadPC"),
      MakeProp<TPropKind::Currency, &P::GetNewHomesteadPC, nullptr>("NewHomesteadPCReadOnly"),
      MakeProp<TPropKind::Currency, &P::GetOriginalBaseDue, nullptr>("OriginalBaseDue"),
      MakeProp<TPropKind::Currency, &P::GetOriginalBasePaid, nullptr>("OriginalBasePaid"),
      MakeProp<TPropKind::Currency, &P::GetOriginalHomesteadPC, nullptr>("OriginalHomesteadPC"),
      MakeProp<TPropKind::Currency, &P::GetOriginalYetDue, nullptr>("OriginalYetDue"),
      MakeProp<TPropKind::String, &P::GetOwnerFullName, nullptr>("OwnerFullName", {}, nullptr, 135),
      MakeProp<TPropKind::Currency, &P::GetPenaltyAmount, nullptr>("PenaltyAmount"),
      MakeProp<TPropKind::Integer, &P::GetTaxableOriginal, nullptr>("TaxableOriginal"),
      MakeProp<TPropKind::String, &P::GetTaxPeriod, nullptr>("TaxPeriod", {}, nullptr, 3),
      MakeProp<TPropKind::Boolean, &P::GetWaiveInterest, &P::SetWaiveInterest>("WaiveInterest"),
      MakeProp<TPropKind::Boolean, &P::GetWaivePenalty, &P::SetWaivePenalty>("WaivePenalty"),
  };
  static const TPropTable table("TPeriodItem", nullptr, properties);
  return table;
}

// The factory creates nothing but TPeriodItem objects, which is what the static casts in GetItem
// and AddPeriod rely on.
TPeriodItems::TPeriodItems(TWGDenialBill* bill)
    : TCustomModels([] { return std::make_unique<TPeriodItem>(); }), FBill(bill) {}

TPeriodItem* TPeriodItems::GetPeriodItem(const std::string& period) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->FTaxPeriod == period) return GetItem(i);
  return nullptr;
}

std::string TPeriodItems::GetPeriodPCString() const {
  std::string text = "/";
  for (int i = 0; i < Count(); ++i) {
    const TPeriodItem& item = *GetItem(i);
    text += item.FIsGroupedPC ? item.MarkedEntry() : item.FTaxPeriod + "=/";
  }
  return text;
}

std::string TPeriodItems::GetSelectedPeriodPCString() const {
  std::string text = "/";
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->FIsGroupedPC) text += GetItem(i)->MarkedEntry();
  return text;
}

// Say the group goes from 0 to 50. A marked period at 0 with original 100 moves to 50 and stays
// marked; one with original 50 moves and is unmarked; one set to 10 by hand is left alone. If a
// period at 0 had original 40, the whole change would be refused.
void TPeriodItems::SetGroupPC(Currency value) {
  if (value == FGroupPC) return;
  if (value < Currency()) throw EVNSBRException(DenialNegativePCMessage);
  if (value != value.Round(2, RoundingMode::TowardZero)) throw EVNSBRException(DenialPCDecimalsMessage);
  const Currency old = FGroupPC;
  auto moves = [&](const TPeriodItem& item) {
    return item.FIsGroupedPC && item.FNewHomesteadPC == old && item.FNewHomesteadPC != value;
  };
  // This pass only checks. Doing it inside the loop below would leave earlier periods moved when a
  // later one is refused.
  for (int i = 0; i < Count(); ++i)
    if (moves(*GetItem(i)) && value > GetItem(i)->FOriginalHomesteadPC) throw EVNSBRException(DenialReduceOnlyMessage);
  std::string change = "/";
  for (int i = 0; i < Count(); ++i) {
    TPeriodItem& item = *GetItem(i);
    if (!moves(item)) continue;
    item.FNewHomesteadPC = value;
    change += item.MarkedEntry();
    if (item.FNewHomesteadPC == item.FOriginalHomesteadPC) item.FIsGroupedPC = false;
  }
  FGroupPC = value;
  // A length of 1 is just the leading "/", meaning no period moved, so no change is raised. The
  // group percentage is already stored, so the handler reads the new one.
  if (change.size() > 1) PCChange(change);
}

void TPeriodItems::PCChange(const std::string& text) {
  if (OnPCChange) OnPCChange(*this, text);
}

void TPeriodItems::CheckPeriodTotals() const {
  if (FTotalsValid) return;
  // Set before the rebuild so that a summed getter called during it returns at once instead of
  // starting another rebuild.
  FTotalsValid = true;
  if (FBill != nullptr) FBill->RebuildPeriodTotals();
}
