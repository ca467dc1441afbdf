/*
 * Gives model rows their shared base: a sync key drawn at construction, change notices passed to
 * the owning collection, and a list of properties locked against editing. The list holds locked
 * properties only, so a name that is not in it is editable. Rows without a collection work too;
 * their notices go nowhere.
 */
#include "foundation/model/custom_model.h"

#include <strings.h>
#include <algorithm>
#include <typeinfo>

#include "foundation/model/custom_models.h"
#include "foundation/model/sync_key_generator.h"

TCustomModel::TCustomModel() : SyncKeyId(SyncKeyIDGenerator().NextId()) {}

void TCustomModel::Assign(const TCustomModel&) {}

// Compares types only, not contents: two rows of the same class are equal here whatever they hold.
bool TCustomModel::Equals(const TCustomModel& other) const {
  return typeid(*this) == typeid(other);
}

bool TCustomModel::Validate(TStringList* messages) {
  if (messages) messages->Clear();
  return true;
}

void TCustomModel::DoChanged() {
  if (collection_) collection_->DoChangeItem(this);
}

void TCustomModel::Changed() {
  if (collection_) collection_->Update(this);
}

// Answers 0 when no handler is set or when the handler leaves the answer alone.
int TCustomModel::DoAskQuestion(const std::string& question) {
  int answer = 0;
  if (OnAskQuestion) OnAskQuestion(*this, question, answer);
  return answer;
}

int TCustomModel::Index() const {
  return collection_ ? collection_->IndexOf(this) : -1;
}

// Case is ignored, so "Name" and "NAME" share one entry.
std::vector<TCustomModel::ReadOnlyProp>::iterator TCustomModel::FindReadOnlyProp(const std::string& propName) {
  return std::find_if(readOnlyProps_.begin(), readOnlyProps_.end(),
                      [&](const ReadOnlyProp& prop) { return strcasecmp(prop.Name.c_str(), propName.c_str()) == 0; });
}

std::vector<TCustomModel::ReadOnlyProp>::const_iterator TCustomModel::FindReadOnlyProp(
    const std::string& propName) const {
  // Both forms share one search. Casting const away is harmless here because the search changes
  // nothing.
  return const_cast<TCustomModel*>(this)->FindReadOnlyProp(propName);
}

// Locking a property that is already locked replaces its reason.
void TCustomModel::SetPropState(const std::string& propName, bool editable, const std::string& reason) {
  auto prop = FindReadOnlyProp(propName);
  if (editable) {
    if (prop != readOnlyProps_.end()) readOnlyProps_.erase(prop);
  } else if (prop == readOnlyProps_.end()) {
    readOnlyProps_.push_back({propName, reason});
  } else {
    *prop = {propName, reason};
  }
}

// Unlike the form with a reason, this one leaves an existing lock and its reason as they are; a
// new lock gets an empty reason.
void TCustomModel::SetPropState(const std::string& propName, bool editable) {
  auto prop = FindReadOnlyProp(propName);
  if (editable) {
    if (prop != readOnlyProps_.end()) readOnlyProps_.erase(prop);
  } else if (prop == readOnlyProps_.end()) {
    readOnlyProps_.push_back({propName, ""});
  }
}

// The reason is written only when the answer is true; otherwise the caller's string keeps its old
// text.
bool TCustomModel::IsPropReadOnly(const std::string& propName, std::string& reason) const {
  auto prop = FindReadOnlyProp(propName);
  if (prop == readOnlyProps_.end()) return false;
  reason = prop->Reason;
  return true;
}

bool TCustomModel::IsPropReadOnly(const std::string& propName) const {
  return FindReadOnlyProp(propName) != readOnlyProps_.end();
}
