#pragma once

#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "platform/report/table.h"

class TReportProgress;

// The interest and its local, county and state portions, as the denial
// interest summaries print them: eleven lines a page, a total per page and a
// grand total.
inline constexpr int InterestLinesPerPage = 11;
inline constexpr const char* InterestPortionColumns[] = {"TotalInt", "LocalPortion", "CountyPortion", "StatePortion"};

// The key columns given, then the four amounts as Currency.
std::vector<report::ColumnDef> InterestPortionTableColumns(std::vector<report::ColumnDef> keys);

// Steps a line counter of eleven lines a page.
void NextInterestLine(int& line, int& page);

// Adds the four amounts to the grand total's one row and to the page's row of
// pages, making either row when it is not there yet.
void AddToInterestTotals(report::Table& pages, report::Table& grand, int page, const Currency (&amounts)[4]);

// While the lines are numbered: the rows writable and the progress window
// saying so; afterwards the rows as they were, ordered by page and line, and
// the window's caption back.
class TInterestNumberingScope {
 public:
  TInterestNumberingScope(report::Table& rows, TReportProgress* progress);
  ~TInterestNumberingScope();
  TInterestNumberingScope(const TInterestNumberingScope&) = delete;
  TInterestNumberingScope& operator=(const TInterestNumberingScope&) = delete;

 private:
  report::Table& rows_;
  TReportProgress* progress_;
  std::string caption_;
  bool readOnly_;
};
