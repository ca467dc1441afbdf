#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_filter_hooks.h"
#include "reports/rules/criteria/parcel_criteria.h"

// The base of the parcel reports: the parcel criteria of the tax reports
// filter dialog become the 45 parameters every parcel procedure takes (it
// selects through RPT_PARCEL_SELECTION), and are described for the header.
class TVNSQVRptParcel : public TVNSQVRptCommonExec1, public TReportFilterHooks, public TParcelCriteria {
 public:
  explicit TVNSQVRptParcel(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ParcelReport}; }
  void AssignFilterFormProps(TTaxReportFilterOptions& options) override;
  void AssignUnitProperties(const TStringList& criteria) override;
  void SetPriorYearOnly(const std::string& yesNo) override { PriorYearOnly = yesNo; }
  // Kept from the option word DOPARCELDIST; no parcel report reads it.
  void SetDoParcelDistricts(bool flag) override { DoParcelDistricts = flag; }

  void AddRangesData() override;
  void SetParameters() override;

  std::string GetValues() const;
  TPropertyTexts PublishedProperties() const override;

  std::string GetNames = "N";
  std::string TableXlates;
  std::string PriorYearOnly = "N";
  bool DoParcelDistricts = false;
};
