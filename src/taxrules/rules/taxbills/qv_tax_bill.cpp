/*
 * Holds the life cycle of an editable tax bill: defaults, loading, validation, totals and mode
 * changes. DataInitialized must run before the levy lines or addresses are asked for; these are
 * then read on first use and kept until FreeOwnedObjects drops them. The totals are plain members
 * that RecalcTotals rebuilds from the loaded lines, so a change to a line shows in them only after
 * it runs. Changes meant for the screen gather as bits in FUIChanges until they are grabbed or
 * notified.
 */
#include "taxrules/rules/taxbills/qv_tax_bill.h"

#include <string>
#include <vector>

#include "data/dictionary/domain_renderers.h"
#include "data/models/views/view_taxes_detail.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_storage.h"
#include "taxrules/rules/taxbills/tax_bill_new_info.h"

TQVTaxBill::TQVTaxBill(bool standalone) {
  SetDefaults();
  // Cleared after SetDefaults, so that a new bill starts without change flags whatever the default
  // setters raised.
  FUIChanges = 0;
  FLevyLinesChanged = false;
  if (standalone) DataInitialized();
}

// Defined here because the header only forward-declares the classes the owning pointers delete;
// their full types are known in this file.
TQVTaxBill::~TQVTaxBill() = default;

void TQVTaxBill::SetDefaults() {
  TVNSTaxBill::SetDefaults();
  SetAdminfeeyn("Y");
  SetBasepioverrideyn("N");
  // An id above 0 marks a stored bill; with -1, DataInitialized computes no factors and ReloadData
  // reads no row.
  SetTaxbillid(-1);
}

void TQVTaxBill::DataInitialized() {
  if (GetTaxbillid() > 0) {
    SetEqfactor(EqFactorCurrent, EqualizationFactor(GetEqualizedCurrent(), GetAssessedCurrent()));
    // EqualizationFactor raises when the assessed value is 0 and the equalized value is not. An
    // original of 0 assessed and 500 equalized would stop the load here; set to 0 and 0, it gives
    // factor 1.
    if (GetAssessedOriginal() == 0) SetEqualizedOriginal(0);
    SetEqfactor(EqFactorOriginal, EqualizationFactor(GetEqualizedOriginal(), GetAssessedOriginal()));
    SetEqfactor(EqFactorSettlement, EqualizationFactor(GetEqualizedSettlement(), GetAssessedSettlement()));
  }
  FDataInitialized = true;
}

void TQVTaxBill::Assign(const TCustomModel& source) {
  if (!AssignFromRollxferBill(source)) TVNSTaxBill::Assign(source);
}

// Collects every refusal before answering, so the clerk sees them all at once. The answer is the
// same without a message list, and a list passed in loses its old lines even in view mode.
bool TQVTaxBill::Validate(TStringList* messages) {
  if (messages != nullptr) messages->Clear();
  if (GetMode() == TQVTaxBillMode::tbmView) return true;
  // Whatever road set them, values and levies below zero are never committed.
  std::vector<std::string> refusals;
  const struct {
    int32_t Value;
    const char* What;
  } values[] = {{GetAssessedCurrent(), "Assessed value"},
                {GetEqualizedCurrent(), "Equalized value"},
                {GetTaxableCurrent(), "Taxable value"}};
  for (const auto& value : values)
    if (value.Value < 0) refusals.push_back(std::string(value.What) + " cannot be negative");
  // Lines not loaded yet are passed over rather than read just for this check.
  if (HasDetailsLoaded()) {
    for (int i = 0; i < FDetails->Count(); ++i) {
      const TQVTaxBillDetail& line = *FDetails->GetItem(i);
      if (line.GetLevycurrent() >= Currency()) continue;
      refusals.push_back(line.IsAdminFee() ? "Admin fee cannot be negative"
                                           : "Levy amount of " + Trim(line.GetUitaxcode()) + " cannot be negative");
    }
  }
  if (messages != nullptr)
    for (const std::string& refusal : refusals) messages->Add(refusal);
  return refusals.empty();
}

void TQVTaxBill::RequireDataInitialized(const char* message) const {
  if (!FDataInitialized) throw EAssertionFailed(message);
}

// Without a stored row the bill keeps its values, but the owned objects are dropped all the same.
void TQVTaxBill::ReloadData() {
  RequireDataInitialized("Cannot refresh: data was never initialized");
  if (GetTaxbillid() > 0) {
    const TCustomViewTaxbillsDenial* row = RequiredStorage().TViewTaxbillsDenials_ByPK(GetTaxbillid());
    // The storage may hand back this very object, which must not be cloned onto itself.
    if (row != nullptr && row != this) {
      Clone(*row);
      // The factors are derived from the values just cloned, so they are computed again.
      DataInitialized();
    }
  }
  FreeOwnedObjects();
}

// References handed out earlier by Details() or the address methods dangle after this call. The
// split or new-bill information goes too, while the mode stays as it is.
void TQVTaxBill::FreeOwnedObjects() {
  FDetails.reset();
  FOwnerNameAddress.reset();
  FRecipientNameAddress.reset();
  FModeInfo.reset();
}

TQVTaxBillDetails& TQVTaxBill::Details() const {
  RequireDataInitialized("Details property not available before data initialized");
  if (FDetails == nullptr) {
    // A half-built collection is freed with this pointer when a read fails.
    auto details = std::make_unique<TQVTaxBillDetails>();
    // The page size is the largest 32-bit integer, so the first page holds all the bill's lines. A
    // null answer gives an empty collection.
    TViewTaxesDetail* rows = RequiredStorage().TViewTaxesDetail_ByCreateFirstPage(
        2147483647, "TaxBillID=" + TSysidDomain_AsSqlString(GetTaxbillid()),
        "(case when lower(view_taxes_detail.calculationmethod) = 'a' then 0 else 1 end),uitaxcode");
    for (int i = 0; rows != nullptr && i < rows->Count(); ++i) {
      std::unique_ptr<TCustomModel> line = details->CreateItem();
      // Each row is copied into a line the bill owns, and edits are made on that copy.
      line->Clone(*rows->GetItem(i));
      line->DataInitialized();
      details->Append(std::move(line));
    }
    // Must run on the values as read, before anything can edit a line.
    details->CaptureBeforeEditValues();
    // Stored before the totals run, because RecalcTotals adds up FDetails and skips a null one.
    FDetails = std::move(details);
    // Loading on demand happens inside a const method, but the totals are ordinary members. The
    // flag is cleared last, so freshly read lines do not count as changed by hand.
    auto& self = const_cast<TQVTaxBill&>(*this);
    self.RecalcTotals();
    self.FLevyLinesChanged = false;
  }
  return *FDetails;
}

TVNSTaxBillDetails* TQVTaxBill::GetVNSDetails() const {
  return &Details();
}

void TQVTaxBill::PreloadDetail() {
  Details();
}

int32_t TQVTaxBill::GetFirstTaxID() const {
  return Details().GetItem(0)->GetTaxid();
}

Currency TQVTaxBill::GetPaidPostTransfer() const {
  // With 500 paid now, 300 paid at the transfer and 50 of post-transfer payments on the lines, the
  // answer is 500 - 300 + 50 = 250.
  Currency paid = PaidCurrent - PaidAtTransfer;
  if (FDetails != nullptr)
    for (int i = 0; i < FDetails->Count(); ++i) paid += FDetails->GetItem(i)->GetPostTransferPayment();
  return paid;
}

// Sets every sum to zero first, so it can run any number of times without counting a line twice.
// The fee line counts in the levy and paid totals as well as in the fee totals, which makes
// LevyCurrent equal BasetaxCurrent plus AdminfeeCurrent.
void TQVTaxBill::RecalcTotals() {
  TVNSTaxBill::RecalcTotals();
  LevyCurrent = LevyOriginal = LevySettlement = LevySplit = Currency();
  PaidCurrent = PaidSettlement = PaidPostsettlement = Currency();
  InterestSettlement = PenaltySettlement = Currency();
  AdjustPresettlement = AdjustPostsettlement = AdjustTotal = Currency();
  DueCurrent = BasetaxCurrent = WGBaseTax = TaxessubjecttoadminCurrent = Currency();
  AdminfeeCurrent = AdminfeeOriginal = AdminfeeSettlement = AdminfeepaidCurrent = AdminfeepaidSettlement = Currency();
  AdminfeeSplit = Currency();
  if (FDetails != nullptr) {
    for (int i = 0; i < FDetails->Count(); ++i) {
      const TQVTaxBillDetail& line = *FDetails->GetItem(i);
      LevyCurrent += line.GetLevycurrent();
      LevyOriginal += line.GetLevyOriginal();
      LevySettlement += line.GetLevySettlement();
      LevySplit += line.GetSplitAmount();
      PaidCurrent += line.GetPaidcurrent();
      PaidSettlement += line.GetPaidSettlement();
      InterestSettlement += line.GetInterestSettlement();
      PenaltySettlement += line.GetPenaltySettlement();
      WGBaseTax += line.GetWgbasetax();
      if (line.IsAdminFee()) {
        AdminfeeCurrent += line.GetLevycurrent();
        AdminfeeOriginal += line.GetLevyOriginal();
        AdminfeeSettlement += line.GetLevySettlement();
        AdminfeepaidCurrent += line.GetPaidcurrent();
        AdminfeepaidSettlement += line.GetPaidSettlement();
        AdminfeeSplit += line.GetSplitAmount();
      } else {
        BasetaxCurrent += line.GetLevycurrent();
        if (line.GetSubjecttoadminfeeyn() == "Y") TaxessubjecttoadminCurrent += line.GetLevycurrent();
      }
    }
  }
  // These differences need the finished sums. With levies of 1000 original, 900 at settlement and
  // 950 now, the adjustments are -100 before and 50 after settlement, -50 in all; with 600 paid,
  // 350 is due.
  PaidPostsettlement = PaidCurrent - PaidSettlement;
  AdjustPresettlement = LevySettlement - LevyOriginal;
  AdjustPostsettlement = LevyCurrent - LevySettlement;
  AdjustTotal = AdjustPresettlement + AdjustPostsettlement;
  DueCurrent = LevyCurrent - PaidCurrent;
  SetUIChange(tbuiTotals);
}

// Changes the lines first, since the totals are sums over them. Details() loads them when needed,
// so the bill must be initialized.
void TQVTaxBill::ResetAtTransferPaid() {
  Details().ResetAtTransferPaid();
  RecalcTotals();
}

void TQVTaxBill::SplitOutPostTransferPay() {
  Details().SplitOutPostTransferPay();
  RecalcTotals();
}

namespace {

std::unique_ptr<TStringList> TaxBillLabelLines(const TQVTaxBill& bill, const char* category, int32_t historicID) {
  TJxGethistoriclabelExecResult* label =
      RequiredStorage().JxGethistoriclabelExec(bill.GetParcelnbr(), category, historicID);
  // Blank label lines are kept, so a label found gives six lines. Without one the list is empty
  // but not null, and the callers keep it and do not ask again.
  auto lines = std::make_unique<TStringList>();
  if (label != nullptr)
    for (const std::string* line : {&label->LABELLINE1, &label->LABELLINE2, &label->LABELLINE3, &label->LABELLINE4,
                                    &label->LABELLINE5, &label->LABELLINE6})
      lines->Add(*line);
  return lines;
}

}  // namespace

const TStringList& TQVTaxBill::OwnerNameAddress() const {
  RequireDataInitialized("Address property not available before data initialized");
  if (FOwnerNameAddress == nullptr) FOwnerNameAddress = TaxBillLabelLines(*this, "OWNER", GetOwnerhistoriccontactid());
  return *FOwnerNameAddress;
}

const TStringList& TQVTaxBill::RecipientNameAddress() const {
  RequireDataInitialized("Address property not available before data initialized");
  if (FRecipientNameAddress == nullptr)
    FRecipientNameAddress = TaxBillLabelLines(*this, "TBILL", GetTbillhistoriccontactid());
  return *FRecipientNameAddress;
}

void TQVTaxBill::SetOwnerNameAddress(const TStringList&) {
  throw EPropertyError(ReadOnlyPropertyMessage);
}

void TQVTaxBill::SetRecipientNameAddress(const TStringList&) {
  throw EPropertyError(ReadOnlyPropertyMessage);
}

// The baseline and the certificate default come before the mode is stored, so an exception in
// either leaves the old mode in force. Going back to view mode keeps the mode information last
// made.
void TQVTaxBill::SetMode(TQVTaxBillMode mode) {
  if (mode == TQVTaxBillMode::tbmEdit) RecordEditBaseline();
  if (mode != TQVTaxBillMode::tbmView) DefaultIFTCertTypeNew();
  FMode = mode;
  if (mode == TQVTaxBillMode::tbmSplit) BeginSplitValues();
  if (mode == TQVTaxBillMode::tbmNew) FModeInfo = std::make_unique<TQVTaxBillNewInfo>(*this);
}

// The GetEdit...Change getters subtract these values. A bill of 1010 with a fee of 10 records
// 1000, 10 and 1010; at 1212 with a fee of 12 the changes read 200, 2 and 202.
void TQVTaxBill::RecordEditBaseline() {
  RecalcTotals();
  EditTotalTaxOriginal = LevyCurrent - AdminfeeCurrent;
  EditAdministrationFeeOriginal = AdminfeeCurrent;
  EditTotalTaxBillOriginal = LevyCurrent;
  EditHomesteadPercentOriginal = GetHomesteadpercentCurrent();
  EditTaxExemptionIDOriginal = GetTaxexemptionidCurrent();
}

// Null is a valid answer for a bill without rules; only rules of another type raise.
TQVTaxBillBusinessRules* TQVTaxBill::QVTaxBillBR() const {
  if (TaxBillBR == nullptr) return nullptr;
  auto* rules = dynamic_cast<TQVTaxBillBusinessRules*>(TaxBillBR);
  if (rules == nullptr) throw EAssertionFailed("The bill's rules are not tax-bill rules");
  return rules;
}

// Takes the flags without calling OnUIChange, for a caller that passes them on itself; a second
// call answers 0 until something changes again.
TQVTaxBillUIChanges TQVTaxBill::GrabUIChanges() {
  const TQVTaxBillUIChanges changes = FUIChanges;
  FUIChanges = 0;
  return changes;
}

void TQVTaxBill::NotifyChangesToUI() {
  if (OnUIChange) OnUIChange(*this, FUIChanges);
  // Cleared after the handler returns, so flags it raises on this bill meanwhile are dropped too;
  // if it throws, the flags stay set.
  FUIChanges = 0;
}
