#pragma once

#include <string>

#include "platform/report/table.h"
#include "reports/rules/taxperiod/qv_rpt_section_totals_exec.h"

// The tax statistics of a period: per levy the original, settlement and
// current levies, payments, dues, interest and penalty (charged, projected
// at the chosen rates, paid) and adjustments; the grand totals merged by
// levy description, the summary by authority, the detail lines in pages.
class TVNSQVRptTaxStatsExec : public TVNSQVRptSectionTotalsExec {
 public:
  explicit TVNSQVRptTaxStatsExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::TaxByPeriod, TReportKind::TaxStatistics}; }
  void SetRates(double interest, double deferredInterest, double penalty, double deferredPenalty) override;
  void SetParameters() override;
  void AddRangesData() override;
  void ExecuteAsSubReport() override;

  // Copies the main result's current row into `target`: a section-1 line
  // with a description merges into the row of that description.
  void AddMemoryTableData(report::Table& target);

  report::Table GrandTotalsTable;
  report::Table SummaryTotalsTable;
  double InterestRate = 0, PenaltyRate = 0, DeferredInterestRate = 0, DeferredPenaltyRate = 0;
  int LastGrandCount = -3;

 protected:
  void EraseMemoryTables() override;
  void AddSectionRow(int section) override;
  void SeeDetailRow() override;
  void FinishSections() override;

 private:
  Currency interestPaid_, penaltyPaid_;
};
