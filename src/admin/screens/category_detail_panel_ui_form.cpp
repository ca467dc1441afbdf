/*
 * Moves values between a page's controls and its rules object through a binding manager. Until
 * SetupAsPreferenceForm has made both, validation succeeds and applying does nothing.
 */
#include "admin/screens/category_detail_panel_ui_form.h"

#include "framework/rules/binding_manager.h"
#include "framework/rules/business_rules.h"
#include "framework/screens/binding_walk.h"

TQorCategoryDetailPanelUIForm::TQorCategoryDetailPanelUIForm() = default;

TQorCategoryDetailPanelUIForm::~TQorCategoryDetailPanelUIForm() {
  if (FManager) RemoveUI(*FManager, this);
  // The manager was given a bare pointer to the rules, so it goes first.
  FManager.reset();
  FRules.reset();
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
    // The inner handler cancels only what failed from BRStartUpdates on; an error in UpdateBR
    // above reaches just the outer one.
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
