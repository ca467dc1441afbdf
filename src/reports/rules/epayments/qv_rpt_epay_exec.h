#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_filter_hooks.h"

// The e-payment batch report: the rows of one agent's batch of a tax period
// from JX_RPT_EPAY_EXEC (posted, unposted or all, optionally a parcel
// range), its filter values set by the framework's e-payment filter step.
class TVNSQVRptEPayExec : public TVNSQVRptMainCommonExec, public TReportFilterHooks, public TEPaymentReportHooks {
 public:
  explicit TVNSQVRptEPayExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::EPayment}; }

  void SetKeyList(const TStringList& values) override { StartValues = values; }
  void SetTaxPeriod(const std::string& value) override { TaxPeriod = value; }
  void SetCollectionAgent(const std::string& value) override { AgentCode = value; }
  void SetBatchNumber(const std::string& value) override { BatchNumber = value; }
  void SetFirstParcel(const std::string& value) override { BeginParcelNbr = value; }
  void SetLastParcel(const std::string& value) override { EndParcelNbr = value; }
  void SetPostingState(const std::string& value) override { PostedUnposted = value; }
  void SetSkipNullAfter(const std::string& value) override { SkipNullAfter = value; }

  void AddRangesFields() override;
  void AddRangesData() override;
  // Raises EReportCriteriaError before any SQL for a batch number that is
  // not a whole number.
  void SetParameters() override;
  void OverrideColumnSelectList() override { ColumnSelectList = "*"; }
  // The e-payment dialog again, preset from the starting values kept from
  // the first request.
  void ReFilterReport(bool& goOn) override;

  std::string TaxPeriod;
  std::string AgentCode;
  std::string BatchNumber;
  std::string BeginParcelNbr;
  std::string EndParcelNbr;
  std::string PostedUnposted;
  std::string SkipNullAfter;
  TStringList StartValues;

 protected:
  // The empty parcel number as the mask shows it.
  virtual std::string BlankParcelNbr() const;
  // Name_Line1 of the agent; empty when the code names none.
  virtual std::string AgentName() const;

 private:
  bool IsParcel(const std::string& value) const;
};
