#pragma once

#include <memory>
#include <string>

#include "reports/rules/receipts/qv_rpt_rcpt_exec.h"

class TQORRtmTables;

// Form 4142: the receipts of denial bills over JX_RPT_DENIALINTSMRY_EXEC,
// eleven lines a page, each with the interest paid and its local, county and
// state portions, page totals and grand totals.
class TVNSJXRptDeniaIntSmryForm4142Exec : public TVNSQVRptRcptExec {
 public:
  explicit TVNSJXRptDeniaIntSmryForm4142Exec(const std::string& fileName);
  ~TVNSJXRptDeniaIntSmryForm4142Exec() override;

  TReportKinds ReportKinds() const override {
    return {TReportKind::ReceiptReport, TReportKind::ReceiptListing, TReportKind::Form4142};
  }
  void SetParameters() override;
  void OverrideColumnSelectList() override;
  void ExecuteProcedure() override;
  void CalculateLinePageNbrs();
  // The columns, index and page link of the two tables.
  void CreateMemoryTables();
  void EraseMemoryTables();

  std::unique_ptr<TQORRtmTables> SummaryTables;
  TQORRtmTable& GrandTotals;
  TQORRtmTable& PageTotals;
};
