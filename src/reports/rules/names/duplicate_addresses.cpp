/*
 * Removes rows that repeat the texts of the given columns by first collecting the row numbers to
 * keep and then copying those rows into a second table, which replaces the original at the very
 * end.
 */
#include "reports/rules/names/duplicate_addresses.h"

#include <set>
#include <string>
#include <vector>

#include "reportframework/rules/report_progress.h"

bool RemoveDuplicateAddresses(report::Table& rows, TReportProgress& progress) {
  return RemoveDuplicateRows(rows, {"LabelLine2", "LabelLine3", "LabelLine4"}, progress);
}

bool RemoveDuplicateRows(report::Table& rows, const std::vector<std::string>& columns, TReportProgress& progress) {
  progress.SetProgressBarPos(0);
  progress.SetStepPos(1);
  progress.SetLabelCaption(RemovingDuplicatesHeading);
  std::vector<size_t> compared;
  for (const std::string& name : columns) compared.push_back(rows.column(name));
  // A null cell reads as empty text, so null and "" count as equal.
  auto text = [&rows](size_t row, size_t column) {
    return rows.isNull(row, column) ? std::string() : rows.value(row, column).AsText();
  };
  std::set<std::vector<std::string>> blocks;
  std::vector<size_t> kept;
  for (size_t row = 0; row < rows.size(); ++row) {
    std::vector<std::string> block;
    for (size_t column : compared) block.push_back(text(row, column));
    // The insert reports true just for a block not seen before: rows A, B, A keep 0 and 1.
    if (blocks.insert(std::move(block)).second) kept.push_back(row);
    progress.IncrementBar();
    if (progress.CancelState() == TReportProgress::Cancelled) return false;
  }
  report::Table result;
  result.defineColumns(rows.columns());
  const size_t columnCount = rows.columns().size();
  for (size_t row : kept) {
    report::RowRef copy = result.append();
    // Copies the cell values themselves, not the texts used for comparing.
    for (size_t column = 0; column < columnCount; ++column) copy.set(column, rows.value(row, column));
    copy.post();
  }
  rows = std::move(result);
  rows.first();
  return true;
}
