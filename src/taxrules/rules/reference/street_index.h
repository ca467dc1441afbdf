#pragma once

#include <string>

#include "data/models/prefixed_tables/qv_streetindex.h"

// A street-index row with its odd/even side and address ranges for lists.
class TStreetIndex : public TCustomQvStreetindex {
 public:
  const TPropTable& PropTable() const override;

  bool GetIsOdd() const { return GetOddevenboth() == "O"; }
  bool GetIsEven() const { return GetOddevenboth() == "E"; }
  bool GetIsBoth() const { return GetOddevenboth() == "B"; }
  // "Even", "Odd", or "Both" for any other code.
  std::string GetOddEvenBothStr() const;
  // Trimmed of blanks on both sides.
  std::string GetLowerAddressRangeStr() const;
  std::string GetUpperAddressRangeStr() const;
  // As stored, blanks in front up to 8 characters.
  std::string GetLowerAddressRangePad() const;
  std::string GetUpperAddressRangePad() const;
};
