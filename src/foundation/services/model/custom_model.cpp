/*
 * Gives a row its identity and passes its events on to the collection it has joined; while it has
 * joined none, they go nowhere. A key change starts in the shared state, which tells each row
 * holding it, and each row tells its own collection. The row also keeps a list of properties
 * closed to editing: being listed is what makes a property read-only, and the reason is only
 * carried along.
 */
#include "foundation/services/model/custom_model.h"

#include <algorithm>
#include <typeinfo>

#include "foundation/services/model/custom_model_state.h"
#include "foundation/services/model/custom_models.h"
#include "foundation/services/model/sync_key_generator.h"
#include "ground/values/text_basics.h"

TCustomModel::TCustomModel() : SyncKeyId(SyncKeyIDGenerator().NextId()) {}

void TCustomModel::Assign(const TCustomModel&) {}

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

void TCustomModel::NoteKeyChanged() {
  if (collection_) collection_->RowKeyChanged(*this);
}

// Takes out one entry at most, so a row added twice needs two removals; an unlisted row is
// ignored.
void TCustomModelState::RemoveHolder(TCustomModel* row) {
  auto found = std::find(holders_.begin(), holders_.end(), row);
  if (found != holders_.end()) holders_.erase(found);
}

// Holders are plain pointers, so a row must be removed before it is freed, and the list must not
// change while this loop runs.
void TCustomModelState::KeyChanged() const {
  for (TCustomModel* row : holders_) row->NoteKeyChanged();
}

int TCustomModel::DoAskQuestion(const std::string& question) {
  int answer = 0;
  if (OnAskQuestion) OnAskQuestion(*this, question, answer);
  return answer;
}

int TCustomModel::Index() const {
  return collection_ ? collection_->IndexOf(this) : -1;
}

int TCustomModel::ReadOnlyPropIndex(const std::string& propName) const {
  for (std::size_t index = 0; index < readOnlyProps_.size(); ++index) {
    if (SameText(readOnlyProps_[index].Name, propName)) return static_cast<int>(index);
  }
  return -1;
}

void TCustomModel::SetPropState(const std::string& propName, bool editable, const std::string& reason) {
  const int index = ReadOnlyPropIndex(propName);
  if (editable) {
    if (index >= 0) readOnlyProps_.erase(readOnlyProps_.begin() + index);
  } else if (index < 0) {
    readOnlyProps_.push_back({propName, reason});
  } else {
    readOnlyProps_[index] = {propName, reason};
  }
}

void TCustomModel::SetPropState(const std::string& propName, bool editable) {
  // The call below stores an empty reason, which would wipe the one already given.
  if (!editable && IsPropReadOnly(propName)) return;
  SetPropState(propName, editable, "");
}

bool TCustomModel::IsPropReadOnly(const std::string& propName, std::string& reason) const {
  const int index = ReadOnlyPropIndex(propName);
  if (index < 0) return false;
  reason = readOnlyProps_[index].Reason;
  return true;
}

bool TCustomModel::IsPropReadOnly(const std::string& propName) const {
  return ReadOnlyPropIndex(propName) >= 0;
}
