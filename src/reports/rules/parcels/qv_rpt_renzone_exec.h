#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_filter_hooks.h"

// The parcels of a tax year with renaissance-zone levy exemptions, over
// qv_rpt_renzone_exec. The tax reports dialog gives the condition; the zone
// dialog, shown at the start of every run, adds the zones and whether the
// exemptions active or inactive in the year are wanted.
class TVNSQVRptRenZoneExec : public TVNSQVRptCommonExec1, public TReportFilterHooks {
 public:
  explicit TVNSQVRptRenZoneExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::RenaissanceZone}; }
  void AssignProperties(const TTaxReportFilterOptions& options) override;
  void AddSQL_StartTransaction() override;
  void SetParameters() override;

  std::string GetDistricts() const;
  std::string GetVillages() const;
  std::string GetPropertyClasses() const;
  std::string GetSchoolDistricts() const;
  std::string GetExemptionPercent() const;
  std::string GetActivityTypes() const;
  std::string GetUserNames() const;
  TPropertyTexts PublishedProperties() const override;

  std::string CountOnly = "n";
  std::string Condition;
  int TaxYear = 0;
  std::string ZoneList;
  bool Active = true;
  bool Inactive = true;

 private:
  std::string Criterion(const char* name) const { return RunCriteria.Values(name); }
};
