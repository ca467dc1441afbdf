#pragma once

#include <memory>
#include <string>

#include "data/models/rows/parceldistricts.h"
#include "framework/rules/business_rules.h"
#include "ground/values/persistent.h"
#include "ground/values/qor_variant.h"

class TCustomViewDistrictcode;

// A taxing district of a parcel (a PARCELDISTRICTS row) with its definition
// and its flat-rate multiplier in text and variant form.
class TTblParcelDistrict : public TCustomParceldistrict {
 public:
  TTblParcelDistrict();
  ~TTblParcelDistrict() override;
  const TPropTable& PropTable() const override;

  // Clearing a stored code raises; a changed code forgets the definition.
  void SetDistrictcode(const TSysdistrictcodeDomain& value) override;
  void BO_SetDistrictcode(const std::string& code) { SetDistrictcode(code); }

  // The code's VIEW_DISTRICTCODES row, read once; null for an unknown code.
  const TCustomViewDistrictcode* GetDistrictDef() const;
  std::string GetDistrictDesc() const;
  // "#,###,##0.00"; writing stores the text's number (0 when it is none) to four decimals.
  std::string GetFlatRateMultiplierStr() const;
  void SetFlatRateMultiplierStr(const std::string& value);
  // A currency variant; a null variant writes 0.
  Variant GetFlatratemultVariant() const;
  void SetFlatratemultVariant(const Variant& value);

  // The column checks, then the district's own checks (blank code, a
  // multiplier the district refuses or one below 1 where it takes one).
  // False when any check failed.
  bool Validate(TStringList* messages) override;

 private:
  mutable std::unique_ptr<TCustomViewDistrictcode> FDistrictDef;
  mutable bool FDistrictDefRead = false;
};

class TTblParcelDistricts : public TParceldistricts, public TPersistent {
 public:
  TTblParcelDistricts();
  TTblParcelDistrict* GetItem(int index) const;
};

// The checks of one district row against the other districts of its parcel
// (the row is not owned).
class TTblParcelDistrictBusinessRules : public TQORBusinessRules {
 public:
  explicit TTblParcelDistrictBusinessRules(TTblParcelDistrict* row);

  TTblParcelDistrict* GetParcelDistrict() const { return FRow; }

  void Validate() override;
  void Delete() override {}
  void ValidateDistrictCode(const std::string& code);
  void ValidateMultiplier(const Variant& value);

 private:
  TTblParcelDistrict* FRow;
};
