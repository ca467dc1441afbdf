#pragma once

#include <memory>

#include "foundation/values/string_list.h"

// The column store of one row. Rows that stand for the same database row
// share one state (std::shared_ptr), so a change through one is seen by all.
// Generated state interfaces add one getter and one setter per column.
class ICustomModelState {
 public:
  virtual ~ICustomModelState() = default;

  virtual void Assign(const ICustomModelState& source) = 0;
  virtual bool Equals(const ICustomModelState& other) const = 0;
  virtual bool Validate(TStringList* messages) = 0;
};

// Base of the generated states: copies nothing, equals everything, accepts all.
class TCustomModelState : public ICustomModelState {
 public:
  void Assign(const ICustomModelState&) override {}
  bool Equals(const ICustomModelState&) const override { return true; }
  bool Validate(TStringList* messages) override {
    if (messages) messages->Clear();
    return true;
  }
};
