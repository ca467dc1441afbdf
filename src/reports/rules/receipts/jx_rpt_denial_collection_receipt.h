#pragma once

#include <string>

#include "reports/rules/receipts/qv_rpt_rcpt.h"

class TQORRtmTable;

// The denial collection receipts: the receipt form over every denial period's
// receipts (or those of a key list of receipt IDs), with "&SHOWDENIALDETAIL"
// the denied periods of each receipt's bill under it, and the split of the
// receipt's denial interest.
class TVNSJXRptDenialCollectionReceiptExecUnit : public TVNSQVRptRcpt {
 public:
  explicit TVNSJXRptDenialCollectionReceiptExecUnit(const std::string& fileName);

  TReportKinds ReportKinds() const override {
    return {TReportKind::ReceiptReport, TReportKind::DenialCollectionReceipt};
  }
  void SetReceiptIDList(const std::string& list) override { TaxReceiptIDList = list; }
  void SetDenialDetail(bool value) override { ShowDenialDetail = value; }

  void SetParameters() override;
  void ExecuteSubProcedure() override;
  void OverrideColumnSelectList() override;

  std::string TaxReceiptIDList;
  std::string DoPayDetail = "Y";
  bool ShowDenialDetail = false;
  TQORRtmTable& DenialDetails;
  TQORRtmTable& InterestDistribution;
};
