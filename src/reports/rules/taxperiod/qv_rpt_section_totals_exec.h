#pragma once

#include <string>

#include "platform/report/table.h"

#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"

// The text of a row's value; empty for a null or a value of another type.
std::string RowText(const report::Value& value);
// Whether the table has the column (any case).
inline bool HasColumn(const report::Table& table, const char* column) { return table.findColumn(column) >= 0; }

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
  virtual void ReadPageSizes();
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
  // Whether the walk ends at the first detail line (which then are not numbered).
  virtual bool StopAtFirstDetail() const { return false; }
  // The readable name of the tax units setting when it names one unit; the
  // setting's text otherwise.
  std::string PrimaryTaxUnit() const;
};
