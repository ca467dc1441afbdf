/*
 * Supplies the one-column model row that the model and cache tests fill their collections with.
 * The number lives in a shared state object, so Assign makes two rows refer to one state, while
 * Clone copies the value through the setter. Call counters show how often rows are compared or
 * validated, and NumberRows is the factory a collection builds its rows with.
 */
#pragma once

#include <any>
#include <memory>
#include <string>

#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_model_state.h"
#include "foundation/services/model/custom_models.h"

// A row of one integer column, built the way the generated rows are.
class TNumberState : public TCustomModelState {
 public:
  int Number = 0;
};

class TNumberRow : public TCustomModel {
 public:
  TNumberRow() : state_(std::make_shared<TNumberState>()) {}

  int GetNumber() const { return state_->Number; }
  void SetNumber(int value) {
    // Writing the value already held reports no change: SetNumber(0) on a fresh row is silent.
    if (state_->Number == value) return;
    state_->Number = value;
    DoChanged();
  }

  void Assign(const TCustomModel& source) override {
    if (auto* row = dynamic_cast<const TNumberRow*>(&source)) {
      // Only the pointer is taken, so a later SetNumber on either row shows in both.
      state_ = row->state_;
      SyncKeyId = row->SyncKeyId;
    } else {
      TCustomModel::Assign(source);
    }
  }
  void Clone(const TCustomModel& source) override {
    if (auto* row = dynamic_cast<const TNumberRow*>(&source)) SetNumber(row->GetNumber());
  }
  bool Equals(const TCustomModel& other) const override {
    ++equalsCalls;
    // The downcast is reached only when the base comparison has passed.
    return TCustomModel::Equals(other) && GetNumber() == static_cast<const TNumberRow&>(other).GetNumber();
  }
  // Negative numbers are refused with one line naming the number.
  bool Validate(TStringList* messages) override {
    ++validateCalls;
    // Cleared first, so a passing row leaves the list empty.
    if (messages) messages->Clear();
    if (GetNumber() >= 0) return true;
    if (messages) messages->AddObject("Number " + std::to_string(GetNumber()) + " is negative.", RowObject());
    return false;
  }

  // How validation lines carry their row.
  std::any RowObject() const { return static_cast<const TCustomModel*>(this); }

  bool SharesStateWith(const TNumberRow& other) const { return state_ == other.state_; }

  mutable int equalsCalls = 0;
  int validateCalls = 0;

 private:
  std::shared_ptr<TNumberState> state_;
};

inline TModelFactory NumberRows() {
  return [] { return std::make_unique<TNumberRow>(); };
}

inline TNumberRow& NumberAt(const TCustomModels& rows, int index) {
  return static_cast<TNumberRow&>(*rows.GetItem(index));
}
