#pragma once

#include <stdexcept>
#include <string>

#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_filter_hooks.h"
#include "reports/rules/criteria/parcel_criteria.h"

// A tax-bill criterion that cannot reach its procedure (a date that is no
// date). Raised before any SQL.
class ETaxBillCriterion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The tax summary and the base of the reports that list the tax bills of one
// period over one procedure: the tax-bill criteria become the procedure's
// parameters, the template's columns decide which parts of a bill row the
// procedure fills, and the criteria are described for the report's header.
class TVNSQVRptTaxSumExec : public TVNSQVRptCommonExec1, public TReportFilterHooks, public TParcelCriteria {
 public:
  explicit TVNSQVRptTaxSumExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::TaxByPeriod}; }
  void AssignFilterFormProps(TTaxReportFilterOptions& options) override;
  void AssignUnitProperties(const TStringList& criteria, const TTaxReportFilterOptions& options) override;

  void SetParameters() override;
  int GetReportRecordCount() override;
  // The three derived flags from the run's column list.
  virtual void CheckColumnSelectList();
  // The sort order chosen in the dialog's Order page.
  virtual void SetOrderBy();

  std::string GetTaxUnits() const { return TaxUnitList; }
  std::string GetVillages() const;
  std::string GetPropertyTypes() const;
  std::string GetRollTypes() const;
  std::string GetSchoolDistricts() const;
  std::string GetChangedBillsOnly() const;
  std::string GetDeferred() const;
  std::string GetExcludeZeroBills() const;
  std::string GetPaymentStatus() const;
  std::string GetTaxBillAdvice() const;
  TPropertyTexts PublishedProperties() const override;

  std::string TIFACode;
  std::string Deferred = "N";
  std::string PaymentStatus;
  std::string ChangedOnly = "N";
  std::string ExcludeZeroLevy = "N";
  std::string TaxBillAdvice = "N";
  std::string CountOnly = "N";
  std::string TableXLates;
  std::string DoDetailTotals = "Y";
  std::string GetTBillAddrNames = "Y";
  std::string GetMailingLabelData = "N";
};
