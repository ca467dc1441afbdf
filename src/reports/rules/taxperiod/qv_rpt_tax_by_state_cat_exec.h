#pragma once

#include <memory>
#include <string>

#include "platform/report/table.h"
#include "reports/rules/taxperiod/qv_rpt_tax_by_author_exec.h"

class TQVParcelReportDataModule;
class TVNSQVRptTaxBalaExec;

// Per state category (or authority) and tax code, the millage, levy and
// paid amounts of the levy lines of every bill a report lists.
class TVNSQVRptTaxLevyTotalsByAuthExec {
 public:
  explicit TVNSQVRptTaxLevyTotalsByAuthExec(TQVParcelReportDataModule& dm);

  void Clear();
  // Reads the lines of each bill of the data module's main result.
  void Execute();

  bool GroupByStateCategory = true;
  bool SkipZeroMillage = true;
  bool SkipZeroLevy = true;
  bool SkipZeroPaid = false;
  report::Table LevyTotals;

 private:
  TQVParcelReportDataModule& dm_;
};

// Taxes by state category: the bills' levies over state-category columns,
// with the levy totals and the tax balance of the same bills.
class TVNSQVRptTaxByStateCatExec : public TVNSQVRptTaxByAuthorExec {
 public:
  explicit TVNSQVRptTaxByStateCatExec(const std::string& fileName);
  ~TVNSQVRptTaxByStateCatExec() override;

  TReportKinds ReportKinds() const override { return {TReportKind::TaxByPeriod, TReportKind::ByStateCategory}; }
  void KeepTaxOptions(std::shared_ptr<const TTaxReportFilterOptions> options) override { TaxOptions = options; }
  void SetParameters() override;
  void OverrideColumnSelectList() override;
  void ExecuteProcedure() override;

  std::string UseStateCategory = "Y";
  std::shared_ptr<const TTaxReportFilterOptions> TaxOptions;
  std::unique_ptr<TVNSQVRptTaxBalaExec> Balance;
  std::unique_ptr<TVNSQVRptTaxLevyTotalsByAuthExec> LevyTotals;

 private:
  // The balance gets this report's criteria before it builds its SQL.
  void GiveBalanceTheCriteria();
};
