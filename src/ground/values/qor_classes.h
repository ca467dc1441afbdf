#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ground/values/qor_variant.h"
#include "ground/values/string_list.h"

// An integer that travels as the object of a list line (payment-method ids
// in a list box).
class TInteger {
 public:
  explicit TInteger(int32_t value) : Value(value) {}
  int32_t Value;
};

// A list of 32-bit integers.
class TIntegerList {
 public:
  // Appends and answers the index.
  int Add(int32_t value);
  // The value at index; EStringListError "List index out of bounds (n)" outside the list.
  int32_t Get(int index) const;
  // The first index holding value, -1 when absent.
  int IndexOf(int32_t value) const;
  int Count() const { return static_cast<int>(values_.size()); }
  void Clear() { values_.clear(); }

 private:
  std::vector<int32_t> values_;
};

// A string list with a variant per line: the binder collects property names
// and their values in one and applies them in one go. A line's variant stays
// with it when a sorted list inserts before it and when lines are deleted or
// cleared through this class (the string list's own name=value writes and
// SetText do not see the variants).
class TNamedVariantList : public TStringList {
 public:
  // Adds name as a line with value as its variant; answers the index.
  int AddVariant(std::string name, const Variant& value);
  // The variant of line index (Empty when none was stored); EStringListError
  // for an index outside the list.
  Variant GetVariant(int index) const;
  void SetVariant(int index, const Variant& value);

  void Delete(int index);
  void Clear();

 private:
  void CheckIndex(int index) const;

  std::vector<Variant> variants_;  // parallel to the lines, may be shorter
};
