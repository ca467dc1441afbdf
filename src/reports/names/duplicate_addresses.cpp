/*
 * Keeps the first row for each three-line address and drops the later ones, preserving the order
 * of the rest. The first pass only collects row numbers; the table is rebuilt and replaced in a
 * second pass once the whole scan has finished.
 */
#include "reports/names/duplicate_addresses.h"

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "reportframework/core/report_progress.h"

bool RemoveDuplicateAddresses(report::Table& rows, TReportProgress& progress) {
  return RemoveDuplicateAddresses(rows, progress, {"LabelLine2", "LabelLine3", "LabelLine4"});
}

bool RemoveDuplicateAddresses(report::Table& rows, TReportProgress& progress, const char* const (&addressColumns)[3]) {
  progress.SetProgressBarPos(0);
  progress.SetStepPos(1);
  progress.SetLabelCaption(RemovingDuplicatesHeading);
  const size_t line2 = rows.column(addressColumns[0]);
  const size_t line3 = rows.column(addressColumns[1]);
  const size_t line4 = rows.column(addressColumns[2]);
  auto text = [&rows](size_t row, size_t column) {
    // A null reads as an empty text, so rows with all three lines blank count as one address and
    // only the first of them stays.
    return rows.isNull(row, column) ? std::string() : rows.value(row, column).AsText();
  };
  std::set<std::tuple<std::string, std::string, std::string>> addresses;
  std::vector<size_t> kept;
  for (size_t row = 0; row < rows.size(); ++row) {
    // insert reports true only for an address not met before; the texts must match exactly.
    if (addresses.insert({text(row, line2), text(row, line3), text(row, line4)}).second) kept.push_back(row);
    progress.IncrementBar();
    // Leaves before the table is touched, so a cancelled run keeps all its rows.
    if (progress.CancelState() == TReportProgress::Cancelled) return false;
  }
  report::Table result;
  result.defineColumns(rows.columns());
  const size_t columns = rows.columns().size();
  for (size_t row : kept) {
    report::RowRef copy = result.append();
    for (size_t column = 0; column < columns; ++column) copy.set(column, rows.value(row, column));
    copy.post();
  }
  rows = std::move(result);
  rows.first();
  return true;
}
