#pragma once

#include <cstdint>
#include <string>

#include "reports/rules/receipts/qv_rpt_rcpt.h"

// The tax receipt form: one form per receipt of QV_RPT_TAXRECEIPTS_EXEC,
// for a key list of receipt IDs or for the receipts of the criteria, in as
// many copies as system option "JX.RECEIPT.NUMBER" asks.
class TVNSQVRptReceiptExecUnit : public TVNSQVRptRcpt {
 public:
  explicit TVNSQVRptReceiptExecUnit(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ReceiptReport, TReportKind::TaxReceipt}; }
  void SetReceiptIDList(const std::string& list) override { TaxReceiptIDList = list; }
  void SetParameters() override;
  void OverrideColumnSelectList() override;

  std::string TaxReceiptIDList;
  std::string DoPayDetail = "Y";
};

// The receipts by authority: the tax paid of each receipt over up to twelve
// authority columns, headed by the data module's authority headings.
class TVNSQVRptRcptByAuthorExec : public TVNSQVRptReceiptExecUnit {
 public:
  explicit TVNSQVRptRcptByAuthorExec(const std::string& fileName);

  void SetParameters() override;

  uint8_t MaximumColumnCount = 12;
};

// Receipts within an authority: the tax each receipt paid on the chosen
// levies of one authority, a column per levy headed by the levy headings,
// with the penalty and interest on those levies.
class TVNSQVRptRcptWithinAuthExec : public TVNSQVRptReceiptExecUnit {
 public:
  explicit TVNSQVRptRcptWithinAuthExec(const std::string& fileName);

  TReportKinds ReportKinds() const override {
    return {TReportKind::ReceiptReport, TReportKind::ReceiptsWithinAuthority};
  }
  void SetTaxAuthority(const std::string& value) override { TaxAuthority = value; }
  void SetTaxIDList_In(const std::string& value) override { TaxIDList = value; }
  // Refuses a blank authority or levy list before any database work, then
  // loads the levy headings.
  void AddSQL_StartTransaction() override;
  void SetParameters() override;

  std::string TaxAuthority;
  std::string TaxIDList;
  uint8_t MaximumColumnCount = 12;
};
