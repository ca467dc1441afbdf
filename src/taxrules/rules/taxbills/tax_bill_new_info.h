#pragma once

#include <cstdint>
#include <string>

#include "ground/values/currency.h"
#include "taxrules/rules/taxbills/tax_bill_split_info.h"

class TStringList;

// What a new bill sends besides the bill's values: its parcel, the parcel's
// location and owner-occupancy, and its certificate and flat-rate data.
// Owned by the bill in new mode.
class TQVTaxBillNewInfo : public TQVTaxBillSplitInfo {
 public:
  explicit TQVTaxBillNewInfo(TQVTaxBill& bill);

  // A parcel on file: its owner and its values of the bill's year; else the
  // default class of new parcels unless that reads "Parent".
  void LoadFromParcelNbr() override;
  void SetParcelnbr(const std::string& parcelNbr) override;

  // Empty, or containing a blank: EQVTaxBillException with FocusField.
  void CheckParcelNumber(const std::string& parcelNbr);
  // The parcel number, no bill of it in the period, an allowed cycle.
  void ValidateParcelPeriod();
  // The periods a unit has a control row for, newest tax year first, each once.
  static void ValidTaxPeriods(TStringList& periods);

  void SetIsowneroccupiedyn(const std::string& value) { Isowneroccupiedyn = value.substr(0, 1); }
  // Cut to 3 characters and trimmed, checked by the parcel rules.
  void SetTownship(const std::string& value);
  void SetRange(const std::string& value);
  // Cut to 3 characters and trimmed, checked and formatted by the database.
  void SetSection(const std::string& value);

  Currency DescribedAcres;
  Currency FlatRateMultiplier = Currency::FromUnits(1);
  int32_t IFTCFTBase = 0;
  int32_t IFTCFTBaseYear = 0;
  std::string IFTCFTCertNumber;  // at most 10 characters
  std::string IFTCFTCertType;    // at most 5 characters
  std::string Isowneroccupiedyn = "Y";
  std::string Range, Section, Township;  // at most 3 characters each
  int32_t IFTCFTExpiryYear = 0;

 private:
  // Stores a changed location code and tells the screen.
  void StoreLocation(std::string& field, const std::string& value);
};
