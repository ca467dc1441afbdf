#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_filter_hooks.h"

class TStringList;
class TTaxReceiptPayments;

// The pay-list report: the selected bills of the program's pay list with the
// amounts the list computed for them, copied into the pay totals table when
// the report is made. The run itself selects no rows.
class TVNSQVPaymentList : public TVNSQVRptMainCommonExec, public TReportFilterHooks {
 public:
  // The tendered amounts are "parcel=amount" lines (may be null, not owned).
  TVNSQVPaymentList(const std::string& fileName, const TStringList* tenderedAmounts);

  TReportKinds ReportKinds() const override { return {TReportKind::PayList}; }
  void SavePayments();

  int GetReportRecordCount() override;
  void AddSQL_StartTransaction() override;
  void SetParameters() override {}
  void ExecuteProcedure() override;

  const TStringList* TenderedAmounts;

 private:
  // The program's pay list; null when the program has none.
  static TTaxReceiptPayments* PayList();
  // The first name line of the agent of the pay list's e-payment batch.
  static std::string AgentName(int batchNbr);
};
