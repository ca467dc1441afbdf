#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_filter_hooks.h"
#include "reports/rules/criteria/parcel_criteria.h"

// The tabulation behind the state form DS4410, over JX_RPT_DS4410A_EXEC: its
// own filter dialog in place of the tax reports dialog (then, for a
// template with POST2008, the TIFA districts to total), the 34 parameters,
// the header texts and, with REPORT2010, the parcels in "DS4410Parcels".
// The parcel criteria are read and described as the parcel reports do.
class TVNSJXRptDS4410Report : public TVNSQVRptCommonExec1, public TReportFilterHooks, public TParcelCriteria {
 public:
  explicit TVNSJXRptDS4410Report(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::DS4410}; }
  bool ShowFilterForm(TStringList& criteria) override;
  void AssignUnitProperties(const TStringList& criteria) override;

  void AddRangesFields() override;
  void AddRangesData() override;
  void SetParameters() override;
  int GetReportRecordCount() override { return -3; }

  TPropertyTexts PublishedProperties() const override;

  std::string TabulateFrom, TabulateFor;
  std::string TableXlates, TIFACode;
  std::string TIFAListForTotals, DistrictListForTotals;
  bool Report2010 = false;
};
