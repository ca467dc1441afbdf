#pragma once

#include <string>

#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"

// Taxes by authority: a bill row with its levy spread over up to twelve
// authority columns, headed by the authority headings.
class TVNSQVRptTaxByAuthorExec : public TVNSQVRptTaxSumExec {
 public:
  explicit TVNSQVRptTaxByAuthorExec(const std::string& fileName);

  void SetParameters() override;
  // The three sort columns made part of a template's column list.
  void OverrideColumnSelectList() override;
  void SetMaximumColumnCount(int count) { MaximumColumnCount = count; }

  int MaximumColumnCount = 12;
};

// The same layout with a column per levy chosen in the dialog, and the
// owners' mailing lines.
class TVNSQVRptTaxesUserSelectedExec : public TVNSQVRptTaxByAuthorExec {
 public:
  explicit TVNSQVRptTaxesUserSelectedExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::TaxByPeriod, TReportKind::TaxesUserSelected}; }
  void SetTaxIDList_In(const std::string& list) override { TaxIDList = list; }
  void AddSQL_StartTransaction() override;
  void SetParameters() override;

  std::string TaxIDList;
};

// The bills' levies of one authority, totalled per tax code.
class TVNSQVRptLeviedWithinAuthListExec : public TVNSQVRptTaxSumExec {
 public:
  explicit TVNSQVRptLeviedWithinAuthListExec(const std::string& fileName);

  TReportKinds ReportKinds() const override {
    return {TReportKind::TaxByPeriod, TReportKind::LeviedWithinAuthorityList};
  }
  void SetTaxAuthority(const std::string& authority) override { TaxAuthority = authority; }
  void AddSQL_StartTransaction() override;
  void SetParameters() override;
  void ExecuteProcedure() override;
  void OverrideColumnSelectList() override;

  std::string TaxAuthority;
};
