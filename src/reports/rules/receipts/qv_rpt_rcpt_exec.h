#pragma once

#include <string>

#include "reports/rules/receipts/qv_rpt_rcpt.h"

class TQORRtmTable;

// The receipt listing: a line per receipt of JX_RPT_RCPT_EXEC with what it
// was paid by, and with "&DOPERIODTOTALS" the totals per tax period in the
// memory table "TaxPeriodTotals".
class TVNSQVRptRcptExec : public TVNSQVRptRcpt {
 public:
  explicit TVNSQVRptRcptExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ReceiptReport, TReportKind::ReceiptListing}; }
  void SetPeriodTotals(bool value) override { DoPeriodTotals = value; }
  void SetDenialDetail(bool value) override { ShowDenialDetail = value; }
  void SetForDenials(bool value) override { ForDenials = value; }

  void OverrideColumnSelectList() override;
  void SetParameters() override;
  void ExecuteProcedure() override;
  // The interest lines under every receipt, the denied periods with
  // "&SHOWDENIALDETAIL".
  void ExecuteSubProcedure() override;
  // Sums the fetched rows by tax period into "TaxPeriodTotals"; stops, the
  // run marked cancelled, when Cancel is pressed in the progress window.
  void CalcPeriodTotals();
  // With "REPLACETAX" among the option words "Tax " reads "Assessment ".
  void OnChangeFIeldName(std::string& caption) const;

  std::string DoTotals = "Y";
  bool DoPeriodTotals = false;
  bool ReplaceTax = false;
  bool ShowDenialDetail = false;
  bool ForDenials = false;
  TQORRtmTable& PeriodTotals;
  TQORRtmTable& DenialDetails;
  TQORRtmTable& InterestDistribution;
};
