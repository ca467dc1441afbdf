#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"

class TTaxReportFilterOptions;

// The base of the reports whose criteria come from the tax report filter
// dialog: tax period and year, parcel range or list, owner or tax-bill name
// range, property address range, payoff dates. It passes them to the
// procedure's parameters that exist, fills the one-row "Ranges" table the
// templates print in their headers, and publishes six range texts.
class TVNSQVRptCommonExec1 : public TVNSQVRptMainCommonExec {
 public:
  explicit TVNSQVRptCommonExec1(const std::string& fileName);

  void AddRangesData() override;
  void AddRangesFields() override;
  void SetParameters() override;

  // Copies the criteria into the fields; the options say whether the
  // zero-line choices were offered.
  void AssignUnitProperties(const TStringList& criteria, const TTaxReportFilterOptions& options);

  std::string GetTaxYear() const;
  std::string GetTaxperiod() const;
  std::string GetParcelRange() const;
  std::string GetOwnerNameRange() const;
  std::string GetTBillNameRange() const;
  std::string GetPropertyAddressRange() const;
  // TaxYear, TaxPeriod, Parcel_Range, Owner_Name_Range, TBill_Name_Range,
  // Property_Address_Range.
  TPropertyTexts PublishedProperties() const override;

  std::string PickList;
  std::string PrintFileName;
  // Copied by the dispatch into the tax report options, in this order.
  bool ShowResQualAg = false;
  bool ShowAuthorityTab = false;
  bool ShowAuthoritySelections = false;
  bool ShowAllLevies = false;
  bool ShowOrderTab = true;
  std::string BeginPropDirection;
  std::string EndParcelNbr;
  std::string BeginPropStreetName;
  std::string BeginParcelNbr;
  std::string BeginPropStreetNbr;
  std::string EndPropDirection;
  std::string EndOwnerName;
  std::string BeginOwnerName;
  std::string EndPropStreetNbr;
  std::string EndPropStreetName;
  int TaxYearValue = 0;
  std::string GetMbor;
  std::string TaxPeriodValue;
  std::string PayoffDate1;
  std::string PayoffDate3;
  std::string PayoffDate2;
  std::string ParcelNbrList;
  std::string NameCategory;
  std::string NameTypeToGet;

 protected:
  // The empty parcel number as the mask shows it (the system option's).
  virtual std::string BlankParcelNbr() const;
};
