#pragma once

#include <string>

#include "reports/taxperiod/qv_rpt_tax_sum_exec.h"

// A tax-period report whose procedure returns its grand-total (section 1),
// summary (section 2) and detail (section 3) lines in one result ordered by
// "Section, UISortOrder": after the fetch each section 1 and 2 line is handed
// to the class's tables, the detail lines are numbered into pages and the
// main result shows them only.
class TVNSQVRptSectionTotalsExec : public TVNSQVRptTaxSumExec {
 public:
  explicit TVNSQVRptSectionTotalsExec(const std::string& fileName);

  // Every column of the procedure, whatever the template uses.
  void OverrideColumnSelectList() override;
  // No count query: the run fetches row by row.
  int GetReportRecordCount() override;
  // The rows stay in section order.
  void SetOrderBy() override {}
  void ExecuteProcedure() override;
  // After the fetch: the sections split and the detail lines numbered.
  void SplitSections();

  // ROWSPERPAGE(n) and ROWSPERPG2(n) of the option words, else 25 and 55.
  void ReadPageSizes();
  int FirstPageRows = 25;
  int LaterPageRows = 55;

 protected:
  // Both tables of the class emptied.
  virtual void EraseMemoryTables() = 0;
  // The main result's current row of section 1 or 2 taken in.
  virtual void AddSectionRow(int section) = 0;
  // The main result's current detail row seen (before it is numbered).
  virtual void SeeDetailRow() {}
  // After the walk.
  virtual void FinishSections() {}
};
