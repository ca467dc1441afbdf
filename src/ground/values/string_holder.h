#pragma once

#include "ground/values/string_list.h"

// A named list of texts kept by a data module or a form (caches, name=value
// pairs). The holder owns its list and hands it out for callers to change in
// place.
class TQorStringHolder {
 public:
  TQorStringHolder() = default;

  TStringList& GetStrings() { return strings_; }
  const TStringList& GetStrings() const { return strings_; }
  // Copies the lines and their objects; the holder's own settings stay.
  void SetStrings(const TStringList& source);

  int GetCapacity() const { return strings_.Capacity(); }
  void SetCapacity(int value) { strings_.SetCapacity(value); }
  TDuplicates GetDuplicates() const { return strings_.Duplicates(); }
  void SetDuplicates(TDuplicates value) { strings_.SetDuplicates(value); }
  bool GetSorted() const { return strings_.Sorted(); }
  void SetSorted(bool value) { strings_.SetSorted(value); }

 private:
  TStringList strings_;
};
