#pragma once

#include <string>

#include "data/models/rows/pvchangereasons.h"
#include "data/models/rows/taxesdiscounts.h"
#include "data/models/rows/wgfeeitems.h"

class TStorage;

// The business rows of three code tables, handed out by the storage in place
// of the generated ones: Y/N columns read as booleans, coded columns as
// choices, stored text as display text. Y/N flags read true for "Y" or "YES"
// in any case and write "Y" or "N".

// A reason of a property-value change.
class TTblPVChangeReason : public TCustomPvchangereason {
 public:
  bool GetUninitialized() const;
  void SetUninitialized(bool value);
  bool GetInitialized() const;
  void SetInitialized(bool value);
  bool GetOfficial() const;
  void SetOfficial(bool value);
  bool GetInherent() const;
  // "For application control use only - cannot be edited or deleted" for an
  // inherent reason, else empty.
  std::string GetEditAllowedMsg() const;
};

// A fee item of the delinquent-tax (denial) bills.
class TTblWgFeeItem : public TCustomWgfeeitem {
 public:
  // Two views of CANBEUSEDINBATCHYN: all bills at payment is "not Y".
  bool GetAllBillsAtPayBool() const;
  void SetAllBillsAtPayBool(bool value);
  bool GetManuallyBool() const;
  void SetManuallyBool(bool value);
  bool GetOnlyIfForecloserBool() const;
  void SetOnlyIfForecloserBool(bool value);
  bool GetOnlyifforfeitureBool() const;
  void SetOnlyifforfeitureBool(bool value);
  bool GetIncludeinterestincalcBool() const;
  void SetIncludeinterestincalcBool(bool value);
  bool GetInherentBool() const;
  void SetInherentBool(bool value);
  // SPECIFICTAXYEAR not empty; false empties it, true changes nothing.
  bool GetSpecificYearBool() const;
  void SetSpecificYearBool(bool value);
  // One choice over HOWAPPLIED: true stores the code, false never clears it.
  bool GetPercentOfTotalBool() const;
  void SetPercentOfTotalBool(bool value);
  bool GetPercentPermonthBool() const;
  void SetPercentPermonthBool(bool value);
  bool GetFlatRateBool() const;
  void SetFlatRateBool(bool value);
  // SPECIFICTAXYEAR as a number, 0 when empty or not one; 0 empties it.
  int GetSpecificTaxYearInt() const;
  void SetSpecificTaxYearInt(int value);
  // No WGTAXBILLFEES row names the fee item.
  bool GetFeeCodeCanBeDeleted() const;
  bool GetOnlyOncePerTaxBillBool() const;
  void SetOnlyOncePerTaxBillBool(bool value);
  bool GetOnlyIfDelinquentBool() const;
  void SetOnlyIfDelinquentBool(bool value);
  bool GetIncludeBankruptcyBool() const;
  void SetIncludeBankruptcyBool(bool value);
  // EFFECTIVEMMDD "1231" reads "12/31"; "12/31" (leading blanks ignored)
  // stores "1231", a blank text stores empty.
  std::string GetEffectiveMMDDStr() const;
  void SetEffectiveMMDDStr(const std::string& value);
};

// A discount on levies.
class TTblTaxesDiscount : public TCustomTaxesdiscount {
 public:
  // The rate with two decimals, "." and no thousands separators ("0.05").
  std::string GetDiscountRateStr() const;
};

// Gives the storage these three rows for their tables.
void RegisterCodeTableRowClasses(TStorage& storage);
