#pragma once

#include <string>

#include "platform/report/table.h"
#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_filter_hooks.h"

// The levies of a tax period in a short or a long form, read from
// QV_RPT_TAXROLL_LEVY_EXEC; under each levy its included parcel ranges (the
// data module's "Details"), its excluded ranges ("Excluded") and its district
// restrictions ("Restrictions"), each linked to the levy row by TaxID.
class TVNSQVRptTaxRollLevy : public TVNSQVRptMainCommonExec, public TReportFilterHooks {
 public:
  explicit TVNSQVRptTaxRollLevy(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::TaxRollLevy}; }
  void AssignProperties(const TStringList& criteria) override;
  void SetParameters() override;
  void ExecuteSubProcedure() override;
  TPropertyTexts PublishedProperties() const override;

  std::string TaxPeriod;
  // The dialog's lists: quoted keys joined by ",", empty for all.
  std::string AuthorityList;
  std::string CalcMethodList;
  std::string TaxUnitList;
  std::string SchoolList;
  std::string DebtSchoolList;
  std::string VillageList;
  bool ShortForm = true;

  report::Table ExcludedTable;
  report::Table RestrictionsTable;
};
