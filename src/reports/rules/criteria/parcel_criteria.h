#pragma once

#include <optional>
#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "reportframework/rules/published_properties.h"

// The printed texts of the exemption status ("A", "I", "E", "P") and of the
// values switch ("Y" certified, "N" current/final); empty for anything else.
std::string ExemptionStatusText(const std::string& status);
std::string ValuesText(const std::string& getMbor);

// A date criterion as typed: none when blank; a text that is no date raises
// std::invalid_argument naming the parameter, so the run stops before its query.
std::optional<TDateTime> CriterionDate(const char* name, const std::string& value);

// The parcel criteria of the tax reports dialog that the parcel reports and
// the tax-bill reports read alike, and their texts for the printed filter.
class TParcelCriteria {
 public:
  virtual ~TParcelCriteria() = default;

  // Copies the criteria lines into the fields.
  void ReadParcelCriteria(const TStringList& criteria);
  // Copies the homestead status, tax exemptions and swamp code; a blank
  // homestead status keeps the last exemption status.
  void ReadExemptionCriteria(const TStringList& criteria);

  std::string GetDistricts() const;
  std::string GetPropertyClasses() const;
  std::string GetCurrentAssessedRange() const;
  std::string GetCurrentTaxableRange() const;
  std::string GetAcreageRange() const;
  std::string GetActivityDateRange() const;
  std::string GetActivityTypes() const;
  std::string GetUserNames() const;
  std::string GetTaxExemptions() const;
  std::string GetExemptionPercent() const;

  // The header texts of the parcel criteria, from "Tax_Units" to
  // "User_Names"; getMbor chooses the values text.
  IPublishedProperties::TPropertyTexts ParcelCriteriaTexts(const std::string& getMbor) const;

  std::string TaxUnitList, VillageList, SchoolList, ClassesList, PropTypeList, RollTypes;
  std::string DistrictsList;
  std::string DistrictsAnyYN = "N", DistrictsAllYN = "N";
  std::string SplitDateLower, SplitDateUpper;
  std::string TransferDateLower, TransferDateUpper;
  int AssessedLower = 0, AssessedUpper = 0, TaxableLower = 0, TaxableUpper = 0;
  double AcresLower = 0, AcresUpper = 0;
  std::string UserName1, UserName2;
  std::string LastEditDateLower, LastEditDateUpper, LastEditDateTypes;
  std::string ExcludeRetired, ExcludeBLLLHI, AllClasses;
  bool AllActivityTypes = true;
  std::string HomesteadStatus, TaxExemptionIDList, SwampCode;
  std::string ExemptionStatus;
};
