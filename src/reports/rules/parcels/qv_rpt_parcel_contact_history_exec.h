#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_filter_hooks.h"

// The owner and tax-bill names the chosen parcels have had over time, with
// their label lines and the days each was held. The tax year chosen in the
// dialog never filters it.
class TVNSQVRptParcelContactHistoryExec : public TVNSQVRptCommonExec1, public TReportFilterHooks {
 public:
  explicit TVNSQVRptParcelContactHistoryExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ContactHistory}; }
  void SetFilterOptions(TTaxReportFilterOptions& options) override;
  void AssignUnitProperties(const TStringList& criteria) override;
  void SetParameters() override;

  std::string GetTaxUnits() const { return TaxUnitList; }
  std::string GetVillages() const;
  TPropertyTexts PublishedProperties() const override;

  std::string TaxUnitList, SchoolList, VillageList;
  std::string CategoryAlways, CategoryIfDiff;
  std::string ActivityDateLower, ActivityDateUpper;
};
