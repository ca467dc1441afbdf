/*
 * Answers the bound-UI interfaces by passing each call to one binder, made on first demand and
 * then kept. Calls that move values or metadata, and the unbinding of rules, do nothing while
 * there is no binder; asking for the updater, binding rules, and dispatching or focusing errors
 * create it.
 */
#include "framework/screens/binder_forwarding.h"

#include <QWidget>

#include "framework/rules/business_rules.h"
#include "framework/screens/ui_binder.h"

TQORUIBinder& TQORBinderForwarding::GetUIBinder() {
  // The widget half of the object this interface is mixed into.
  if (FBinder == nullptr) FBinder = new TQORUIBinder(dynamic_cast<QWidget*>(this));
  return *FBinder;
}

void TQORBinderForwarding::BindPropAndValidate(QWidget* control) {
  if (FBinder != nullptr) FBinder->BindPropAndValidate(control);
}

// Null rules answer false too, as the cast of a null pointer gives null.
bool TQORBinderForwarding::SupportsBR(TQORCustomBusinessRules* rules) const {
  return dynamic_cast<TQORCustomBindableBusinessRules*>(rules) != nullptr;
}

std::shared_ptr<IQORUISubscriber> TQORBinderForwarding::GetUIUpdater() {
  return GetUIBinder().GetUIUpdater();
}

void TQORBinderForwarding::SetBusinessRules(TQORCustomBindableBusinessRules* rules) {
  // Unbinding must not create a binder just to tell it nothing is bound. Once one exists, null is
  // passed on so that it can drop its rules.
  if (rules == nullptr && FBinder == nullptr) return;
  GetUIBinder().SetBusinessRules(rules);
}

TQORCustomBindableBusinessRules* TQORBinderForwarding::GetBusinessRules() const {
  return FBinder == nullptr ? nullptr : FBinder->GetBusinessRules();
}

void TQORBinderForwarding::UpdateBR() {
  if (FBinder != nullptr) FBinder->UpdateBR();
}

bool TQORBinderForwarding::DispatchError(std::string& msg) {
  return GetUIBinder().DispatchError(msg);
}

bool TQORBinderForwarding::DispatchErrorIfMappable(std::string& msg) {
  return GetUIBinder().DispatchErrorIfMappable(msg);
}

bool TQORBinderForwarding::FocusError(const std::string& msg) {
  return GetUIBinder().FocusError(msg);
}

void TQORBinderForwarding::UpdateControls(IQORUISubscriber* sender, const TStringList* names) {
  if (FBinder != nullptr) FBinder->UpdateControls(sender, names);
}

void TQORBinderForwarding::UpdateControlMetadata(IQORUISubscriber* sender) {
  if (FBinder != nullptr) FBinder->UpdateControlMetadata(sender);
}
