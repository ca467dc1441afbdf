/*
 * Ties saving in an edit dialog and an edit wizard to the storage: starting, applying and
 * cancelling updates run the base form's step first, then the same step on Storage(). The wizard
 * also forwards the binding calls to the binder in FBinder. Setting rules, fetching the updater
 * and handling errors go through GetUIBinder(), which makes the binder when needed; refreshes and
 * the rules query test FBinder instead and do nothing, or answer null, while there is none.
 */
#include "platform/ui/framework/vns_br_edit_forms.h"

#include <QStackedWidget>

#include "framework/business_rules.h"
#include "framework/ui_publisher.h"
#include "platform/ui/framework/ui_binder.h"
#include "storage/storage.h"
#include "storage/storage_access.h"

void TVNSBREditForm::StartUpdates() {
  TQORBREditForm::StartUpdates();
  Storage()->StartUpdates();
}

// An exception from the base form's step leaves this method before the storage is told to apply
// anything.
void TVNSBREditForm::ApplyUpdates() {
  TQORBREditForm::ApplyUpdates();
  Storage()->ApplyUpdates();
}

void TVNSBREditForm::CancelUpdates() {
  TQORBREditForm::CancelUpdates();
  Storage()->CancelUpdates();
}

void TVNSBREditWizardForm::StartUpdates() {
  TQORBREditWizardForm::StartUpdates();
  Storage()->StartUpdates();
}

void TVNSBREditWizardForm::ApplyUpdates() {
  TQORBREditWizardForm::ApplyUpdates();
  Storage()->ApplyUpdates();
}

void TVNSBREditWizardForm::CancelUpdates() {
  TQORBREditWizardForm::CancelUpdates();
  Storage()->CancelUpdates();
}

TQORUIBinder& TVNSBREditWizardForm::GetUIBinder() {
  if (FBinder == nullptr) FBinder = new TQORUIBinder(this);
  return *FBinder;
}

// A null pointer gives false, since dynamic_cast of null is null. BRCompatible answers through
// this virtual method, so an override changes both.
bool TVNSBREditWizardForm::SupportsBR(TQORCustomBusinessRules* rules) const {
  return dynamic_cast<TQORCustomBindableBusinessRules*>(rules) != nullptr;
}

std::shared_ptr<IQORUISubscriber> TVNSBREditWizardForm::GetUIUpdater() {
  return GetUIBinder().GetUIUpdater();
}

void TVNSBREditWizardForm::SetBusinessRules(TQORCustomBindableBusinessRules* rules) {
  GetUIBinder().SetBusinessRules(rules);
}

// A plain query does not create the binder, so before its first use the answer is null;
// FormUpdateUI relies on that to skip the publisher.
TQORCustomBindableBusinessRules* TVNSBREditWizardForm::GetBusinessRules() const {
  return FBinder == nullptr ? nullptr : FBinder->GetBusinessRules();
}

void TVNSBREditWizardForm::UpdateBR() {
  if (FBinder != nullptr) FBinder->UpdateBR();
}

bool TVNSBREditWizardForm::DispatchError(std::string& msg) {
  return GetUIBinder().DispatchError(msg);
}

bool TVNSBREditWizardForm::DispatchErrorIfMappable(std::string& msg) {
  return GetUIBinder().DispatchErrorIfMappable(msg);
}

bool TVNSBREditWizardForm::FocusError(const std::string& msg) {
  return GetUIBinder().FocusError(msg);
}

void TVNSBREditWizardForm::UpdateControls(IQORUISubscriber* sender, const TStringList* names) {
  if (FBinder != nullptr) FBinder->UpdateControls(sender, names);
}

void TVNSBREditWizardForm::UpdateControlMetadata(IQORUISubscriber* sender) {
  if (FBinder != nullptr) FBinder->UpdateControlMetadata(sender);
}

void TVNSBREditWizardForm::SwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  TQORBREditWizardForm::SwitchPage(fromSheet, toSheet);
  // Controls of a page shown for the first time bind and fill at the next update.
  if (FBinder != nullptr) FBinder->BuildControlMapAndNotify(this);
}

void TVNSBREditWizardForm::FormUpdateUI() {
  TQORBREditWizardForm::FormUpdateUI();
  if (TQORCustomBindableBusinessRules* rules = GetBusinessRules()) rules->GetPublisher().UpdateUI();
}
