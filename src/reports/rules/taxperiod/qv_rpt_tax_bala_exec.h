#pragma once

#include <string>

#include "platform/report/table.h"
#include "reports/rules/taxperiod/qv_rpt_section_totals_exec.h"

// The tax balance: per levy the gross tax, the levy and the excess of roll
// at the original, settlement and current stage; the grand totals merged by
// the lines' UISortOrder, the detail lines in pages of one size.
class TVNSQVRptTaxBalaExec : public TVNSQVRptSectionTotalsExec {
 public:
  explicit TVNSQVRptTaxBalaExec(const std::string& fileName);

  // A re-filter that does not go on keeps the previous totals.
  void ReFilterReport(bool& goOn) override;
  void ExecuteAsSubReport() override;
  // ROWSPERPAGE(n) of the option words, else 25, for every page.
  void ReadPageSizes() override;

  void AddGrandTotalRecord();
  void AddSummaryRecord();

  report::Table GrandTotalsTable;
  report::Table SummaryTotalsTable;

 protected:
  void EraseMemoryTables() override;
  void AddSectionRow(int section) override;
  void FinishSections() override;
};

// TIFA tax statistics: per levy the levy, the tax captured by the TIFA
// districts and the net tax, also for brownfield and land-bank districts.
class TVNSQVRptTaxStatsTIFAExec : public TVNSQVRptSectionTotalsExec {
 public:
  explicit TVNSQVRptTaxStatsTIFAExec(const std::string& fileName);

  void SetTIFACode(const std::string& code) override { TIFACode = code; }
  void AddRangesData() override;
  // The dialog's order text kept for the header; the rows stay in sections.
  void SetOrderBy() override;
  // The template's columns; every column in a sub-report run.
  void OverrideColumnSelectList() override;
  void ExecuteAsSubReport() override;

  // Adds the main result's current row into `target`: a section-1 line with
  // a description merges into the row of that description.
  void AddMemoryTableData(report::Table& target);

  report::Table GrandTotalsTable;
  report::Table SummaryTotalsTable;
  int LastGrandCount = -1;
  bool SubReport = false;

 protected:
  void EraseMemoryTables() override;
  void AddSectionRow(int section) override;
  void FinishSections() override;
  bool StopAtFirstDetail() const override { return true; }
};
