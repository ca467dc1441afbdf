/*
 * Implements a bounds-checked integer list and a string list that carries a variant for each line.
 * The variants sit in a vector matched to the lines by index, which adding, deleting and clearing
 * keep in step. That vector may be shorter than the list; lines past its end read as an empty
 * Variant.
 */
#include "ground/values/qor_classes.h"

#include <algorithm>

namespace {

[[noreturn]] void IndexError(int index) {
  throw EStringListError(ListIndexOutOfBounds(index));
}

}  // namespace

int TIntegerList::Add(int32_t value) {
  values_.push_back(value);
  return Count() - 1;
}

int32_t TIntegerList::Get(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return values_[static_cast<size_t>(index)];
}

int TIntegerList::IndexOf(int32_t value) const {
  const auto found = std::find(values_.begin(), values_.end(), value);
  return found == values_.end() ? -1 : static_cast<int>(found - values_.begin());
}

void TNamedVariantList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) IndexError(index);
}

int TNamedVariantList::AddVariant(std::string name, const Variant& value) {
  // The count shows whether Add made a new line; if not, the value replaces the variant at the
  // returned index.
  const int countBefore = Count();
  const int index = Add(std::move(name));
  // A sorted list may insert the line before others: their variants move on.
  if (Count() > countBefore && static_cast<size_t>(index) < variants_.size()) {
    // With lines a, c and variants 1, 3, adding b with 2 at index 1 gives 1, 2, 3.
    variants_.insert(variants_.begin() + index, value);
  } else {
    SetVariant(index, value);
  }
  return index;
}

Variant TNamedVariantList::GetVariant(int index) const {
  CheckIndex(index);
  return static_cast<size_t>(index) < variants_.size() ? variants_[static_cast<size_t>(index)] : Variant();
}

void TNamedVariantList::SetVariant(int index, const Variant& value) {
  CheckIndex(index);
  if (static_cast<size_t>(index) >= variants_.size()) variants_.resize(static_cast<size_t>(index) + 1);
  variants_[static_cast<size_t>(index)] = value;
}

void TNamedVariantList::Delete(int index) {
  TStringList::Delete(index);
  if (static_cast<size_t>(index) < variants_.size()) variants_.erase(variants_.begin() + index);
}

void TNamedVariantList::Clear() {
  TStringList::Clear();
  variants_.clear();
}
