#pragma once

#include <string>

#include "data/models/all_table_rows.h"

// A staged summary row of an import.
class TVNSImpTSum : public TDefaultImpTsum {
 public:
  bool GetApplied() const;
  void SetApplied(bool value);
  // What became of the row, by STATUS and whether it was applied.
  std::string GetStatusDesc() const;
  bool Validate(TStringList* messages) override { return true; }
};
