#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_filter_hooks.h"

// The deposit slip: the receipts of the delinquent bills dialog's criteria
// (the chosen payment methods among them), voided receipts left out, cash
// receipts first and then by payer, read from qv_rpt_depositslip_exec, which
// takes the whole condition as text.
class TVNSQVRptDepositSlipExec : public TVNSQVRptMainCommonExec, public TReportFilterHooks {
 public:
  explicit TVNSQVRptDepositSlipExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::DepositSlip}; }
  void AssignFilterFormProps(TDeliquentBillsFilterOptions& options) override;
  // The condition of the dialog's criteria and payment methods, then the
  // voided receipts left out; the accounting dates for the heading.
  void AssignProps(const TDeliquentBillsFilterOptions& options) override;
  void SetParameters() override;
  // Counted with Countonlyyn "y": the procedure then gives the chosen
  // receipts alone, without the slip's check bookkeeping.
  int GetReportRecordCount() override;
  void AddRangesData() override;

  std::string CountOnly = "n";
  std::string WhereText;
  // "mm/dd/yyyy to mm/dd/yyyy", one date, or empty.
  std::string AccountingDates;
};
