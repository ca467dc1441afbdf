#pragma once

#include <string>

#include "platform/report/table.h"
#include "reports/rules/receipts/qv_rpt_rcpt.h"

// The receipt statistics: JX_RPT_RCPT_STATS_EXEC's sections 1 (grand totals)
// and 2 (summary totals) copied into tables of their own after the fetch, the
// report body filtered down to section 3.
class TVNSQVRptRcptStatsExec : public TVNSQVRptRcpt {
 public:
  explicit TVNSQVRptRcptStatsExec(const std::string& fileName);
  ~TVNSQVRptRcptStatsExec() override;

  TReportKinds ReportKinds() const override { return {TReportKind::ReceiptReport, TReportKind::ReceiptStatistics}; }

  void AddSQL_StartTransaction() override;
  void SetParameters() override;
  void ExecuteProcedure() override;
  // After the fetch: sections 1 and 2 into the totals tables, the main
  // result filtered down to section 3, the "Admin Fee" grand total ensured.
  void SplitSections();

  // Both totals tables opened and emptied.
  void EraseMemoryTables();
  // Copies the main result's current row into `target`; with `mergeAdminFee`
  // an "Admin Fee" row is added to the target's own "Admin Fee" row.
  void AddMemoryTableData(report::Table& target, bool mergeAdminFee);
  // A zero "Admin Fee" row when the grand totals have none.
  void AddAdminFeetoGrandTotals();
  // Both totals tables emptied and their pipelines unbound.
  void FreeMemoryTables();

  report::Table GrandTotalsTable;
  report::Table SummaryTotalsTable;
  int GrandTotalCount = -1;
  // "DoTotalsYN": "N" leaves the procedure's totals out.
  std::string DoTotals = "Y";

 private:
  void CreateMemoryTables();
};
