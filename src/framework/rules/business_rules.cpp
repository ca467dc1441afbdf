/*
 * Stands between an editor and a data object: a proposed value is checked first and stored only
 * when accepted. Checks report through BRCheck, which collects messages, throws, or does both. The
 * plain rules go by the check's boolean result. The bindable rules go by the collected messages
 * instead, offering them to the screens through the publisher, so that a warning the user accepts
 * no longer blocks the value.
 */
#include "framework/rules/business_rules.h"

#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_typinfo.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/rules/ui_publisher.h"

TQORCustomBusinessRules::TQORCustomBusinessRules(TPersistent* data) : FData(data) {}

TQORCustomBusinessRules::~TQORCustomBusinessRules() = default;

void TQORCustomBusinessRules::BRCheck(bool condition, const std::string& message) {
  if (condition) return;
  // Collected before the throw, so the message is still in the list when the exception is caught.
  // By default nothing is thrown, and one validation can gather several messages; with both flags
  // off a failed check leaves no trace.
  if (CollectErrors) FValidateErrors.Add(message);
  if (RaiseOnError) throw EValidationException(message);
}

void TQORCustomBusinessRules::BRDisallow(bool condition, const std::string& message) {
  BRCheck(!condition, message);
}

std::string TQORCustomBusinessRules::GetValidateText() const {
  return ValuesAsText(&FValidateErrors);
}

void TQORCustomBusinessRules::SetPropValueGroup(int group, const TNamedVariantList& values) {
  // The group number is not used here; an override can act on it.
  for (int i = 0; i < values.Count(); ++i) StoreProperty(values.Strings(i), values.GetVariant(i));
}

std::string TQORCustomBusinessRules::ErrorText() const {
  std::string text;
  for (int i = 0; i < FValidateErrors.Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += FValidateErrors.Strings(i);
  }
  return text;
}

std::string TQORCustomBusinessRules::GetConstructorValidateErrorText() const {
  return ErrorText();
}

int TQORCustomBusinessRules::DoAskQuestion(const std::string& question, TMsgDlgButtons buttons) {
  int answer = 0;
  if (OnAskQuestion) OnAskQuestion(*this, question, buttons, answer);
  return answer;
}

void TQORCustomBusinessRules::StoreProperty(const std::string& propName, const Variant& value) {
  // A name with "_" is first tried as a path, and the value then goes to the owner under the
  // resolved property's own name. If no path matches, the full name is used on the data object, so
  // a property whose own name contains "_" still works.
  TPersistent* owner = FData;
  const TPropInfo* property =
      propName.find('_') != std::string::npos ? GetSubPropInfo(owner, propName) : nullptr;
  if (property != nullptr)
    SetPropFromVariant(*owner, property->Name, value);
  else
    SetPropFromVariant(*FData, propName, value);
}

TCustomModels* TQORCustomBusinessRules::CollectionProperty(const std::string& collectionPropName) const {
  // Only object properties qualify. An object that is not a TCustomModels also gives nullptr,
  // through the dynamic_cast.
  const TPropInfo* property = GetPropInfo(*FData, collectionPropName, {TPropKind::Object});
  if (property == nullptr) return nullptr;
  return dynamic_cast<TCustomModels*>(property->Get(*FData).AsObject());
}

void TQORCustomBusinessRules::SetPropertyWithValidate(const std::string& propName, const Variant& value) {
  // Old messages go first, so that the list afterwards speaks only of this value.
  FValidateErrors.Clear();
  if (ValidateDataProp(propName, value)) StoreProperty(propName, value);
}

void TQORCustomBusinessRules::SetCollectionPropertyWithValidate(const std::string& collectionPropName,
                                                                const std::string& propName, int index,
                                                                const Variant& value) {
  FValidateErrors.Clear();
  if (!ValidateCollectionDataProp(collectionPropName, propName, index, value)) return;
  TCustomModels* collection = CollectionProperty(collectionPropName);
  // Reached only after the check passed; a refused value returns earlier without an exception,
  // even if the collection is missing.
  if (collection == nullptr) throw EPropertyError("Property " + collectionPropName + " holds no collection");
  SetPropFromVariant(*collection->GetItem(index), propName, value);
}

void TQORCustomBusinessRules::SetPropertyGroupWithValidate(int group, const TNamedVariantList& values) {
  FValidateErrors.Clear();
  if (ValidateDataPropGroup(group, values)) SetPropValueGroup(group, values);
}

TQORCustomBindableBusinessRules::TQORCustomBindableBusinessRules(TPersistent* data)
    : TQORCustomBusinessRules(data) {}

TQORCustomBindableBusinessRules::~TQORCustomBindableBusinessRules() = default;

TQORUIPublisher& TQORCustomBindableBusinessRules::GetPublisher() {
  // Rules that are never bound or asked for a publisher do not carry one.
  if (!FPublisher) FPublisher = std::make_unique<TQORUIPublisher>();
  return *FPublisher;
}

std::string TQORCustomBindableBusinessRules::OfferErrors() {
  std::string text = ErrorText();
  // Nothing collected means nothing to refuse, so the screens are not notified and the empty text
  // is returned.
  if (GetValidateErrors().IsEmpty()) return text;
  bool handled = false;
  std::string remaining;
  GetPublisher().NotifyError(text, handled, remaining);
  // The handled flag is not passed on; callers decide by the remaining text alone.
  return remaining;
}

void TQORCustomBindableBusinessRules::SetPropertyWithValidate(const std::string& propName, const Variant& value) {
  GetValidateErrors().Clear();
  // The boolean result is ignored on purpose of the flow below: a check must collect a message to
  // refuse a value, because only OfferErrors decides.
  ValidateDataProp(propName, value);
  if (OfferErrors().empty()) {
    StoreProperty(propName, value);
    return;
  }
  // The refused value was not stored, so the property is announced and the screens are refreshed,
  // letting the control return to what the data object holds.
  GetPublisher().NotifyPubProp(propName);
  GetPublisher().UpdateUI();
}

void TQORCustomBindableBusinessRules::SetCollectionPropertyWithValidate(const std::string& collectionPropName,
                                                                        const std::string& propName, int index,
                                                                        const Variant& value) {
  GetValidateErrors().Clear();
  ValidateCollectionDataProp(collectionPropName, propName, index, value);
  // Unlike the single property above, a refused item value triggers no refresh here.
  if (!OfferErrors().empty()) return;
  TCustomModels* collection = CollectionProperty(collectionPropName);
  if (collection == nullptr) throw EPropertyError("Property " + collectionPropName + " holds no collection");
  TCustomModel* item = collection->GetItem(index);
  // Looked up before writing, so that an unknown name raises an error while a read-only or object
  // property is passed over silently.
  const TPropInfo* property = GetPropInfo(*item, propName);
  if (property == nullptr) throw EPropertyError("Property " + propName + " does not exist");
  // A read-only or object property of an item is left alone, even when valid.
  if (property->IsReadOnly() || property->Kind == TPropKind::Object) return;
  SetPropFromVariant(*item, propName, value);
  // Tells the item about the change after the value is in place; the early return above skips
  // this, since nothing was written.
  item->Changed();
}

void TQORCustomBindableBusinessRules::SetPropertyGroupWithValidate(int group, const TNamedVariantList& values) {
  GetValidateErrors().Clear();
  ValidateDataPropGroup(group, values);
  // The group is accepted or refused as a whole: one remaining message keeps all its values from
  // being stored.
  if (OfferErrors().empty()) SetPropValueGroup(group, values);
}
