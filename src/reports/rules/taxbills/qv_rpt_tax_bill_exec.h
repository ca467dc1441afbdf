#pragma once

#include <memory>
#include <string>

#include "ground/values/currency.h"
#include "platform/report/table.h"
#include "reportframework/rules/report_param_criteria.h"
#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"

class TQORRtmTable;
class TVNSQVRptTaxBalaExec;
class TVNSQVRptTaxStatsExec;
class TVNSQVRptTaxStatsTIFAExec;

// The tax bills of the criteria: the printed bill, its advice notice and the
// listings built on them. Per bill the levy lines ("Details"), the receipts
// ("Receipts") and on request the payoff year by year ("DelInq"); a balance,
// statistics or TIFA statistics run may be attached as the totals sections
// ("SubTotalsForBill", "SummaryTotalsForBill", "GrandTotalsForBill").
class TVNSQVRptTaxBillExec : public TVNSQVRptTaxSumExec {
 public:
  explicit TVNSQVRptTaxBillExec(const std::string& fileName);
  ~TVNSQVRptTaxBillExec() override;

  TReportKinds ReportKinds() const override { return {TReportKind::TaxByPeriod, TReportKind::TaxBill}; }
  void KeepTaxOptions(std::shared_ptr<const TTaxReportFilterOptions> options) override { FilterOptions = options; }
  // The template's option words, before the dialog.
  void AssignReportProperties(TTaxReportFilterOptions& options) override;
  void AssignUnitProperties(const TStringList& criteria, const TTaxReportFilterOptions& options) override;

  void SetParameters() override;
  int GetReportRecordCount() override;
  void OverrideColumnSelectList() override;
  void ExecuteProcedure() override;
  void ExecuteSubProcedure() override;
  void AddRangesData() override;
  TPropertyTexts PublishedProperties() const override;

  std::string GetTaxYearRange() const;
  std::string GetAmountDue() const;

  // The statements of the per-bill queries as the run builds them.
  std::string DetailSQL() const;
  std::string DelinquentSQL() const;
  // The three payoff dates of the delinquent detail: all three defaults
  // when any one is blank.
  // Template word "ORDERBYCOWNER": the order by the owner's sort name reads
  // the owner's first name line instead.
  void UseOwnerNameLineOrder();
  void DelinquentPayoffDates(std::string& date1, std::string& date2, std::string& date3) const;

  std::shared_ptr<const TTaxReportFilterOptions> FilterOptions;
  TQVTaxReportParamCriteria ParamCriteria;
  bool IsAdvice = false;
  bool DoDelinqDetail = false;
  bool SkipFeeAdd = false;
  bool DoDetailByParcel = false;
  bool AllowSubParcel = false;
  bool DoHistoricNames = false;
  bool DoSubTotals = false;
  bool DoStatSubTotals = false;
  bool DoTIFATotals = false;
  // "D" detail, "T" totals, "B" both; empty until asked.
  std::string TotalsChoice;
  int BeginYear = 0;
  int EndYear = 0;
  Currency AmountDue;
  bool ExcludeXNPHP = false;
  int ParamUserID = 0;
  std::string DoDelinqOnly = "B";
  std::string SummaryParameterList;
  std::string FullParameterList;
  std::unique_ptr<TVNSQVRptTaxBalaExec> BalanceRun;
  std::unique_ptr<TVNSQVRptTaxStatsExec> StatsRun;
  std::unique_ptr<TVNSQVRptTaxStatsTIFAExec> TIFAStatsRun;

 protected:
  bool HasOption(const char* word) const;
  // Whether the main rows have the column.
  bool HasColumn(const char* name);

 private:
  // Runs the attached totals run and shows its tables in the three pipelines.
  template <class Run>
  void AttachTotals(std::unique_ptr<Run>& run, report::Table& grand, report::Table& summary);
  void CopyCriteriaInto(TVNSQVRptTaxSumExec& run);

  TQORRtmTable& Receipts;
  report::Table TotalsPlaceholder;
};
