/*
 * Keeps two lists, rules objects and screen parts, and binds them as either side is added, so the
 * order of registration is free. Bulk calls then walk one list: writing back goes through the
 * screen parts, while refreshing, validating, saving and cancelling go through the rules. Both
 * lists hold plain pointers, so an object must be removed here before it is destroyed.
 */
#include "framework/rules/binding_manager.h"

#include <algorithm>
#include <string>

#include "foundation/services/dialogs/confirm_validation.h"
#include "framework/rules/bind_to_br.h"
#include "framework/rules/business_rules.h"
#include "framework/rules/ui_publisher.h"

bool TQORBindingManager::AddBR(TQORCustomBindableBusinessRules* rules) {
  // Known rules count as added, and their construction messages are not shown again.
  if (std::find(FRules.begin(), FRules.end(), rules) != FRules.end()) return true;
  if (!UserConfirmError(rules->GetConstructorValidateErrorText()).empty()) return false;
  FRules.push_back(rules);
  // Only screen parts without rules are bound, so new rules do not displace existing ones; AddUI,
  // in contrast, lets later rules replace earlier ones.
  for (IQorBindToBR* ui : FUIs)
    if (ui->GetBusinessRules() == nullptr && ui->BRCompatible(rules)) ui->SetBusinessRules(rules);
  return true;
}

bool TQORBindingManager::AddUI(IQorBindToBR* ui) {
  if (std::find(FUIs.begin(), FUIs.end(), ui) != FUIs.end()) return false;
  FUIs.push_back(ui);
  for (TQORCustomBindableBusinessRules* rules : FRules)
    if (ui->BRCompatible(rules)) ui->SetBusinessRules(rules);
  return true;
}

void TQORBindingManager::RemoveUI(IQorBindToBR* ui) {
  auto found = std::find(FUIs.begin(), FUIs.end(), ui);
  if (found == FUIs.end()) return;
  // Unbound before it is forgotten, since RemoveBR could no longer reach it afterwards.
  ui->SetBusinessRules(nullptr);
  FUIs.erase(found);
}

void TQORBindingManager::RemoveBR(TQORCustomBindableBusinessRules* rules) {
  for (IQorBindToBR* ui : FUIs)
    if (ui->GetBusinessRules() == rules) ui->SetBusinessRules(nullptr);
  std::erase(FRules, rules);
}

void TQORBindingManager::RemoveAllBR() {
  for (IQorBindToBR* ui : FUIs) ui->SetBusinessRules(nullptr);
  FRules.clear();
}

void TQORBindingManager::UpdateUI() {
  for (TQORCustomBindableBusinessRules* rules : FRules) rules->GetPublisher().UpdateAll();
}

void TQORBindingManager::UpdateBR() {
  for (IQorBindToBR* ui : FUIs) ui->UpdateBR();
}

bool TQORBindingManager::ValidateBR(bool checksOnly) {
  for (TQORCustomBindableBusinessRules* rules : FRules) {
    TQORUIPublisher& publisher = rules->GetPublisher();
    // Rules without a subscriber are skipped entirely, even if they hold messages.
    if (publisher.GetSubscriberCount() == 0) continue;
    if (!checksOnly) rules->Validate();
    const std::string text = rules->ErrorText();
    bool handled = false;
    std::string remaining;
    publisher.NotifyError(text, handled, remaining);
    // If no screen took the messages, the user is asked directly; what comes back is what is still
    // refused.
    if (!handled) remaining = UserConfirmError(remaining);
    // Stops at the first refusal, so later rules are neither validated nor shown.
    if (!remaining.empty()) return false;
  }
  return true;
}

void TQORBindingManager::SaveBO() {
  // Runs no validation of its own; ValidateBR has to be called first where that is wanted.
  for (TQORCustomBindableBusinessRules* rules : FRules) rules->Save();
}

void TQORBindingManager::CancelBO() {
  // BeforeCancel exists only from TQORBusinessRules on, so other bindable rules are passed over.
  for (TQORCustomBindableBusinessRules* rules : FRules)
    if (auto* productRules = dynamic_cast<TQORBusinessRules*>(rules)) productRules->BeforeCancel();
}
