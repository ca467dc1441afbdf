/*
 * Moves a tax bill between view mode and the modes that change it, and decides which billing
 * cycles a change may be recorded in. An edit follows a fixed order: mode and levy definition
 * checks, fresh data, the billing cycle, the switch to edit mode, and last the question about levy
 * exemptions. The mode is held both here and in the bill, and SetMode writes the two together. The
 * cycle accessors throw outside the modes they serve, so a caller has to begin a change before
 * using them.
 */
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"

#include <stdexcept>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/msg_dlg_types.h"
#include "foundation/services/logging/trace.h"
#include "ground/values/date_texts.h"
#include "ground/values/string_list.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/param.h"
#include "data/procedures/prepared_read.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

const char* const TaxBillContinueQuestion = "\r\n\r\nAre you sure you want to continue?";

}  // namespace

TQVTaxBillBusinessRules::TQVTaxBillBusinessRules(TQVTaxBill* bill) : TQVCustomTaxBillBusinessRules(bill), FBill(bill) {
  // The bill points back to its rules. The destructor clears that pointer only while it still
  // names this object, so rules attached to the same bill later stay attached.
  if (FBill != nullptr) FBill->TaxBillBR = this;
}

std::unique_ptr<TQVTaxBillBusinessRules> TQVTaxBillBusinessRules::CreateEmpty() {
  auto bill = std::make_unique<TQVTaxBill>(true);
  auto rules = std::make_unique<TQVTaxBillBusinessRules>(bill.get());
  // Moving the owner leaves the bill at its address, so the raw pointer handed to the constructor
  // stays valid.
  rules->FOwnedBill = std::move(bill);
  return rules;
}

TQVTaxBillBusinessRules::~TQVTaxBillBusinessRules() {
  // Cancelling still needs the bill. An owned one is there, because members are destroyed only
  // after this body has run.
  if (FMode != TQVTaxBillMode::tbmView) CancelEdit();
  EditResults.reset();
  if (FBill != nullptr && FBill->TaxBillBR == this) FBill->TaxBillBR = nullptr;
}

void TQVTaxBillBusinessRules::SetMode(TQVTaxBillMode mode) {
  FMode = mode;
  if (FBill != nullptr) FBill->SetMode(mode);
}

void TQVTaxBillBusinessRules::AskOrAbort(const std::string& question) {
  // Only a No stops: rules run without anyone to ask (a batch tool) go on.
  if (DoAskQuestion(question, TMsgDlgButtons{mbYes, mbNo}) == mrNo) {
    // The mode goes back before the throw because BeginEdit asks its last question when edit mode
    // is already on; otherwise a No would leave the bill stuck in it.
    if (FMode != TQVTaxBillMode::tbmView) SetMode(TQVTaxBillMode::tbmView);
    throw EAbort();
  }
}

void TQVTaxBillBusinessRules::BeginWGEdit(int32_t delinquentID) {
  TQVCustomTaxBillBusinessRules::BeginWGEdit(delinquentID);
  BeginEdit(true);
}

void TQVTaxBillBusinessRules::BeginEdit(bool delinquent) {
  if (FMode != TQVTaxBillMode::tbmView) throw std::runtime_error("Object not in view mode");
  if (FBill == nullptr) throw std::runtime_error("No tax bill associated with object");

  CheckLevyDefinitions("Your Tax Levy Definitions need updating before any Edits may be processed.");

  // The flag is good for one edit: it is cleared here, so the next edit reloads the bill unless a
  // caller sets it again.
  if (BillJustRead) {
    FBill->FreeOwnedObjects();
    BillJustRead = false;
  } else {
    FBill->ReloadData();
  }
  FBill->Details();
  if (delinquent) FBill->SplitOutPostTransferPay();
  Trace("Tax bill edit begins; bill last edited " + DateandTimeToString(FBill->GetLasteditdate()));

  const TTaxUnitControlBO* control = &BillTaxUnitControl();
  FEditBillingCycle = control->GetBillingCycle(0);
  // This is asked while the bill is still in view mode, so a No leaves the mode as it was.
  if (FEditBillingCycle == TBillingCycle::bcPreLevy) AskTaxRollDate(*control);

  if (delinquent) {
    FBill->AllowedCycles = {TBillingCycle::bcPostSettlement};
  } else {
    FBill->AllowedCycles = {FEditBillingCycle};
    // After settlement the regular cycle stays open until a line moves away from its settlement
    // levy. With every line equal, both cycles are allowed and the edit starts in the regular one;
    // with one line at 120.00 against a settlement of 100.00, only post-settlement remains.
    if (FEditBillingCycle == TBillingCycle::bcPostSettlement && !PostSettlementEditsExist()) {
      FBill->AllowedCycles = {TBillingCycle::bcPostSettlement, TBillingCycle::bcRegular};
      FEditBillingCycle = TBillingCycle::bcRegular;
    }
  }

  FEditPaymentsAllowed = false;
  EditResults.reset();

  std::string oldBilled;
  FBill->LevyXCodeCurrent = FBill->GetLevyX(oldBilled);
  FBill->LevyXCodeOldBilled = oldBilled;
  FBill->LevyXCodeNewBilled = oldBilled;

  SetMode(TQVTaxBillMode::tbmEdit);

  if (FBill->GetLevyXHasChanged()) {
    AskOrAbort(std::string("Bill will be recalculated to apply new or changed Levy Exemptions") + TaxBillContinueQuestion);
    FBill->ForceRecalcLevies();
  }
}

void TQVTaxBillBusinessRules::CheckLevyDefinitions(const char* refusal) const {
  // Only whether such a levy exists: no row of it is read.
  TPreparedRead read(RequiredStorage(),
                     "select first 1 1 from VIEW_TAXES where TAXPERIOD = :TAXPERIOD and AUTHORITYCODE = 'UNKNOWN'");
  read.Param("TAXPERIOD").SetString(FBill->GetTaxperiod());
  read.Run();
  if (read.HasRow()) throw std::runtime_error(refusal);
}

const TTaxUnitControlBO& TQVTaxBillBusinessRules::BillTaxUnitControl() const {
  const TTaxUnitControlBO* control = FBill->GetTaxUnitControl();
  // CheckBillingCycleChange is called for the exception it may raise; the throw after it covers a
  // normal return, so the dereference below never meets a null.
  if (control == nullptr) {
    // The same refusal as a unit without a control row in the period.
    FBill->CheckBillingCycleChange(FBill->GetTaxperiod(), FBill->GetTaxunit(), FBill->GetVillagecode());
    throw std::runtime_error("The tax bill has no tax unit control for period " + FBill->GetTaxperiod() + ".");
  }
  return *control;
}

void TQVTaxBillBusinessRules::AskTaxRollDate(const TTaxUnitControlBO& control) {
  AskOrAbort("Your tax roll date is \"" + DateToString(control.GetTaxrolldate()) +
             "\". Edits and Splits prior to this date will change the tax roll warrant totals (original tax bill "
             "total) without recording audit/edit history records." +
             TaxBillContinueQuestion);
}

void TQVTaxBillBusinessRules::CancelEdit() {
  if (FMode == TQVTaxBillMode::tbmView) return;
  // The screen callback goes first, so nothing the mode change sets off in the bill can reach the
  // screen through it.
  if (FBill != nullptr) FBill->OnUIChange = nullptr;
  SetMode(TQVTaxBillMode::tbmView);
}

void TQVTaxBillBusinessRules::Validate() {
  GetValidateErrors().Clear();
  TStringList messages;
  // Messages turn into an exception only when the bill fails; those collected by a bill that
  // passes are dropped. Rules without a bill count as valid.
  if (FBill != nullptr && !FBill->Validate(&messages)) throw EVNSBRException(messages.Text());
  DoOnValidatedOK();
}

bool TQVTaxBillBusinessRules::BillingCycleValid(TBillingCycle cycle) const {
  if (FMode != TQVTaxBillMode::tbmEdit && FMode != TQVTaxBillMode::tbmSplit)
    throw std::runtime_error("Object not in edit/split mode");
  for (TBillingCycle allowed : FBill->AllowedCycles)
    if (allowed == cycle) return true;
  return false;
}

TBillingCycle TQVTaxBillBusinessRules::GetEditBillingCycle() const {
  // Reading is allowed in new mode as well, while SetEditBillingCycle accepts edit and split mode
  // only.
  if (FMode == TQVTaxBillMode::tbmView) throw std::runtime_error("Object not in edit/new/split mode");
  return FEditBillingCycle;
}

void TQVTaxBillBusinessRules::SetEditBillingCycle(TBillingCycle cycle) {
  if (FMode != TQVTaxBillMode::tbmEdit && FMode != TQVTaxBillMode::tbmSplit)
    throw std::runtime_error("Object not in edit mode");
  FEditBillingCycle = cycle;
}

bool TQVTaxBillBusinessRules::GetEditPaymentsAllowed() const {
  if (FMode != TQVTaxBillMode::tbmEdit) throw std::runtime_error("Object not in edit mode");
  return FEditPaymentsAllowed;
}

bool TQVTaxBillBusinessRules::PostSettlementEditsExist() const {
  const TQVTaxBillDetails& details = FBill->Details();
  // One differing line is enough, and a bill without lines counts as having no post-settlement
  // edits.
  for (int i = 0; i < details.Count(); ++i)
    if (details.GetItem(i)->GetLevycurrent() != details.GetItem(i)->GetLevySettlement()) return true;
  return false;
}

void TQVTaxBillBusinessRules::RequireEditOrNew() const {
  if (FMode != TQVTaxBillMode::tbmEdit && FMode != TQVTaxBillMode::tbmNew)
    throw std::runtime_error("Object not in edit or new mode");
}
