/*
 * Holds the parcel selection in public fields that derived reports may change directly, as the
 * parcel listing does with GetNames. The overrides take in the filter dialog's options and
 * criteria lines, while the const getters return texts without altering the selection.
 */
#pragma once

#include <string>

#include "reportframework/core/qv_rpt_common_exec1.h"
#include "reportframework/core/report_filter_hooks.h"

// The base of the parcel reports: the parcel criteria of the tax reports
// filter dialog become the 45 parameters every parcel procedure takes (it
// selects through RPT_PARCEL_SELECTION), and are described for the header.
class TVNSQVRptParcel : public TVNSQVRptCommonExec1, public TReportFilterHooks {
 public:
  explicit TVNSQVRptParcel(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ParcelReport}; }
  void AssignFilterFormProps(TTaxReportFilterOptions& options) override;
  void AssignUnitProperties(const TStringList& criteria) override;
  // Stored as the text it is given, so callers pass "Y" or "N" and not a bool.
  void SetPriorYearOnly(const std::string& yesNo) override { PriorYearOnly = yesNo; }
  void SetDoParcelDistricts(bool flag) { DoParcelDistricts = flag; }

  void AddRangesData() override;
  void SetParameters() override;

  std::string GetDistricts() const;
  std::string GetPropertyClasses() const;
  std::string GetTaxExemptions() const;
  std::string GetExemptionPercent() const;
  std::string GetValues() const;
  std::string GetActivityTypes() const;
  std::string GetUserNames() const;
  TPropertyTexts PublishedProperties() const override;

  // A field in spite of its name. The parcel listing sets it to "X" while it counts and puts the
  // old value back; the listing with names sets "Y".
  std::string GetNames = "N";
  std::string SplitDateLower, SplitDateUpper;
  std::string TaxUnitList, VillageList, DistrictsList;
  // Text flags that start as "N", unlike the bool switches at the end of the class.
  std::string DistrictsAnyYN = "N", DistrictsAllYN = "N";
  std::string LastEditDateLower, LastEditDateUpper, LastEditDateTypes;
  std::string UserName1, UserName2;
  std::string SchoolList, PropTypeList, ClassesList, RollTypes, HomesteadStatus, TaxExemptionIDList;
  int TaxableLower = 0, TaxableUpper = 0, AssessedLower = 0, AssessedUpper = 0;
  std::string TransferDateLower, TransferDateUpper;
  double AcresLower = 0, AcresUpper = 0;
  std::string TableXlates, SwampCode;
  std::string PriorYearOnly = "N";
  // These start empty, which is neither "Y" nor "N", until something assigns them.
  std::string ExcludeRetired, ExcludeBLLLHI, AllClasses, ExemptionStatus;
  bool AllActivityTypes = true;
  bool DoParcelDistricts = false;
};
