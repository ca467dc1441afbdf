#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_filter_hooks.h"

// The tax-roll settings of a period, a block per unit or village control
// row, read from QV_RPT_TAXROLL_GENERAL_EXEC.
class TVNSQVRptTaxRollGeneral : public TVNSQVRptMainCommonExec, public TReportFilterHooks {
 public:
  explicit TVNSQVRptTaxRollGeneral(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::TaxRollGeneral}; }
  void AssignProperties(const TStringList& criteria) override;
  // Each parameter bound only when it is not blank.
  void SetParameters() override;

  std::string TaxPeriod;
  // Unit or village codes joined by ",", without quotes; empty for all.
  std::string TaxUnitList;
};
