/*
 * Ties a page to its rules through two helpers: a manager that moves values between controls and
 * rules on set-up, validation and saving, and a binder to which the interface calls are handed on.
 * Rules and manager are made together at the first set-up, so validating or applying a page that
 * was never set up does nothing. The binder is made separately, on the first call that needs it.
 */
#include "admin/category_detail_panel_ui_form.h"

#include "framework/binding_manager.h"
#include "framework/business_rules.h"
#include "platform/ui/framework/binding_walk.h"
#include "platform/ui/framework/ui_binder.h"

TQorCategoryDetailPanelUIForm::TQorCategoryDetailPanelUIForm() = default;

TQorCategoryDetailPanelUIForm::~TQorCategoryDetailPanelUIForm() {
  // The manager was given plain pointers to this page and to the rules, so the page is taken out
  // first and the manager goes before the rules.
  if (FManager) RemoveUI(*FManager, this);
  FManager.reset();
  FRules.reset();
}

TQORUIBinder& TQorCategoryDetailPanelUIForm::GetUIBinder() {
  if (FBinder == nullptr) FBinder = new TQORUIBinder(this);
  return *FBinder;
}

void TQorCategoryDetailPanelUIForm::SetupAsPreferenceForm() {
  if (!FRules) {
    FRules = CreateBusinessRules();
    FManager = std::make_unique<TQORBindingManager>();
    FManager->AddBR(FRules.get());
    AddUI(*FManager, this);
  } else {
    // Edits not yet handed over when the page was left stay.
    FManager->UpdateBR();
  }
  FManager->UpdateUI();
}

bool TQorCategoryDetailPanelUIForm::ValidateUpdates() {
  if (!FRules) return true;
  try {
    FManager->UpdateBR();
    return FManager->ValidateBR(false);
  } catch (...) {
    FManager->UpdateUI();
    throw;
  }
}

void TQorCategoryDetailPanelUIForm::ApplyUpdates() {
  if (!FRules) return;
  try {
    FManager->UpdateBR();
    // A failed UpdateBR above never gets here, so nothing is cancelled that was not begun.
    // BRStartUpdates is inside the block, so BRCancelUpdates also runs when the start itself
    // fails, and an override must cope with that.
    try {
      BRStartUpdates();
      FManager->SaveBO();
      BRApplyUpdates();
    } catch (...) {
      BRCancelUpdates();
      throw;
    }
  } catch (...) {
    FManager->UpdateUI();
    throw;
  }
}

void TQorCategoryDetailPanelUIForm::BindPropAndValidate(QWidget* control) {
  if (FBinder != nullptr) FBinder->BindPropAndValidate(control);
}

bool TQorCategoryDetailPanelUIForm::SupportsBR(TQORCustomBusinessRules* rules) const {
  return dynamic_cast<TQORCustomBindableBusinessRules*>(rules) != nullptr;
}

std::shared_ptr<IQORUISubscriber> TQorCategoryDetailPanelUIForm::GetUIUpdater() {
  return GetUIBinder().GetUIUpdater();
}

void TQorCategoryDetailPanelUIForm::SetBusinessRules(TQORCustomBindableBusinessRules* rules) {
  // Clearing rules that were never set must not create a binder just for that.
  if (rules == nullptr && FBinder == nullptr) return;
  GetUIBinder().SetBusinessRules(rules);
}

TQORCustomBindableBusinessRules* TQorCategoryDetailPanelUIForm::GetBusinessRules() const {
  return FBinder == nullptr ? nullptr : FBinder->GetBusinessRules();
}

void TQorCategoryDetailPanelUIForm::UpdateBR() {
  GetUIBinder().UpdateBR();
}

bool TQorCategoryDetailPanelUIForm::DispatchError(std::string& msg) {
  return GetUIBinder().DispatchError(msg);
}

bool TQorCategoryDetailPanelUIForm::DispatchErrorIfMappable(std::string& msg) {
  return GetUIBinder().DispatchErrorIfMappable(msg);
}

bool TQorCategoryDetailPanelUIForm::FocusError(const std::string& msg) {
  return GetUIBinder().FocusError(msg);
}

void TQorCategoryDetailPanelUIForm::UpdateControls(IQORUISubscriber* sender, const TStringList* names) {
  if (FBinder != nullptr) FBinder->UpdateControls(sender, names);
}

void TQorCategoryDetailPanelUIForm::UpdateControlMetadata(IQORUISubscriber* sender) {
  if (FBinder != nullptr) FBinder->UpdateControlMetadata(sender);
}
