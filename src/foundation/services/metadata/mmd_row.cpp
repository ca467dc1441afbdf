/*
 * Holds one row's values in a state object that several rows may share. Assign and SetObjectState
 * share the state, so an edit through one row shows in the others, while Clone copies the values
 * and keeps the rows independent. Writes go through SetValue, which cuts, compares and only then
 * stores.
 */
#include "foundation/services/metadata/mmd_row.h"

#include <typeinfo>

namespace mmd {

TMetadataRow::TMetadataRow(const TMetadataTable& table)
    : table_(&table), state_(std::make_shared<TMetadataRowState>(table)) {}

void TMetadataRow::SetValue(int column, TMetadataValue value) {
  const TMetadataColumn& description = table_->Columns.at(column);
  // The cut comes before the comparison, because stored texts are already cut. With a width of 3,
  // setting "abcd" over "abc" counts as no change.
  value.Text = CutToWidth(*description.Domain, std::move(value.Text));
  if (state_->Values[column] == value) return;
  state_->Values[column] = std::move(value);
  DoChanged();
}

std::vector<TMetadataValue> TMetadataRow::KeyValues() const {
  std::vector<TMetadataValue> key;
  for (int column : table_->KeyColumns()) key.push_back(Value(column));
  return key;
}

bool TMetadataRow::HasKey(const std::vector<TMetadataValue>& key) const {
  const std::vector<int>& columns = table_->KeyColumns();
  if (key.size() != columns.size()) return false;
  for (size_t i = 0; i < columns.size(); ++i)
    if (!(Value(columns[i]) == key[i])) return false;
  return true;
}

const std::shared_ptr<TMetadataRowState>& TMetadataRow::GetObjectState() {
  // Covers a row that was given a null state through SetObjectState.
  if (!state_) state_ = std::make_shared<TMetadataRowState>(*table_);
  return state_;
}

void TMetadataRow::SetObjectState(std::shared_ptr<TMetadataRowState> state) {
  state_ = std::move(state);
  DataInitialized();
}

void TMetadataRow::Assign(const TCustomModel& source) {
  const auto* row = dynamic_cast<const TMetadataRow*>(&source);
  if (row && row->table_ == table_) {
    SetObjectState(row->state_);
    return;
  }
  TCustomModel::Assign(source);
}

void TMetadataRow::Clone(const TCustomModel& source) {
  const auto* row = dynamic_cast<const TMetadataRow*>(&source);
  // A source of another class or table is ignored here, whereas Assign passes it on to the base
  // class.
  if (!row || row->table_ != table_) return;
  for (int column = 0; column < static_cast<int>(table_->Columns.size()); ++column)
    SetValue(column, row->Value(column));
}

bool TMetadataRow::Equals(const TCustomModel& other) const {
  // The exact type match is what allows the static_cast below.
  if (typeid(*this) != typeid(other)) return false;
  const auto& row = static_cast<const TMetadataRow&>(other);
  for (int column = 0; column < static_cast<int>(table_->Columns.size()); ++column)
    if (!(Value(column) == row.Value(column))) return false;
  return true;
}

bool TMetadataRow::Validate(TStringList* messages) {
  // Gives the result somewhere to be counted when the caller wants no messages.
  TStringList unused;
  if (!messages) messages = &unused;
  messages->Clear();
  TStringList scratch;
  for (int column = 0; column < static_cast<int>(table_->Columns.size()); ++column) {
    const TMetadataColumn& description = table_->Columns[column];
    // Each call clears scratch, so its lines are moved to messages before the next column is
    // checked.
    ValidateDomainValue(*description.Domain, Value(column), description.Property, &scratch, this);
    for (int line = 0; line < scratch.Count(); ++line) messages->AddObject(scratch[line], scratch.Objects(line));
  }
  return messages->IsEmpty();
}

}  // namespace mmd
