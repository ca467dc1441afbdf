#pragma once

#include <memory>
#include <vector>

#include "ground/values/string_list.h"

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

class TCustomModel;

// Base of the generated states: copies nothing, equals everything, accepts all.
// A state knows the row objects that hold it, so that a change of a key
// column, through whichever of them or through the state itself, reaches the
// key indexes of their collections.
class TCustomModelState : public virtual ICustomModelState {
 public:
  TCustomModelState() = default;
  // A copy holds the values only, never the holders.
  TCustomModelState(const TCustomModelState&) {}
  TCustomModelState& operator=(const TCustomModelState&) { return *this; }

  void Assign(const ICustomModelState&) override {}
  bool Equals(const ICustomModelState&) const override { return true; }
  bool Validate(TStringList* messages) override {
    if (messages) messages->Clear();
    return true;
  }

  void AddHolder(TCustomModel* row) { holders_.push_back(row); }
  void RemoveHolder(TCustomModel* row);

 protected:
  // Called by a key column's setter after a real change: each holder tells
  // its collection.
  void KeyChanged() const;

 private:
  std::vector<TCustomModel*> holders_;
};
