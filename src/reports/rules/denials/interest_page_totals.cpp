/*
 * Numbers interest lines by page and keeps their running totals for the two denial interest
 * summaries. A summary opens TInterestNumberingScope on its rows, steps its counters with
 * NextInterestLine and passes each line's amounts to AddToInterestTotals; leaving the scope puts
 * the rows' read-only state and the window's caption back.
 */
#include "reports/rules/denials/interest_page_totals.h"

#include <optional>

#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_progress.h"

std::vector<report::ColumnDef> InterestPortionTableColumns(std::vector<report::ColumnDef> keys) {
  for (const char* name : InterestPortionColumns) keys.push_back({name, report::ColumnType::Currency, 0});
  return keys;
}

void NextInterestLine(int& line, int& page) {
  if (++line > InterestLinesPerPage) {
    line = 1;
    ++page;
  }
}

namespace {

// The amounts must come in the order of InterestPortionColumns: total, local, county, state.
void AddInterestAmounts(report::Table& table, size_t row, const Currency (&amounts)[4]) {
  report::RowRef sums = table.edit(row);
  for (int i = 0; i < 4; ++i)
    sums.set(InterestPortionColumns[i],
             report::Value::Money(MoneyOf(table.value(row, InterestPortionColumns[i])) + amounts[i]));
  sums.post();
}

report::RowRef AppendZeroTotals(report::Table& table) {
  report::RowRef added = table.append();
  for (const char* name : InterestPortionColumns) added.set(name, report::Value::Money(Currency()));
  return added;
}

}  // namespace

void AddToInterestTotals(report::Table& pages, report::Table& grand, int page, const Currency (&amounts)[4]) {
  if (grand.size() == 0) AppendZeroTotals(grand).post();
  AddInterestAmounts(grand, 0, amounts);
  const report::Value pageNumber = report::Value::Integer(page);
  std::optional<size_t> at = pages.locate({{"PageNumber", pageNumber}});
  if (!at) {
    AppendZeroTotals(pages).set("PageNumber", pageNumber).post();
    at = pages.locate({{"PageNumber", pageNumber}});
  }
  AddInterestAmounts(pages, *at, amounts);
}

TInterestNumberingScope::TInterestNumberingScope(report::Table& rows, TReportProgress* progress)
    : rows_(rows), progress_(progress), caption_(progress ? progress->GetLabelCaption() : ""),
      readOnly_(rows.readOnly()) {
  if (progress_) {
    progress_->SetStepPos(1);
    progress_->SetLabelCaption("Calculating Totals, do not disturb...");
  }
  rows_.setReadOnly(false);
}

// Runs also when the loop is cancelled or throws. The page and line order is set here, once the
// numbers are written, not while the loop still edits them.
TInterestNumberingScope::~TInterestNumberingScope() {
  if (progress_) progress_->SetLabelCaption(caption_);
  rows_.setReadOnly(readOnly_);
  rows_.setIndex({{"PageNumber"}, {"LineNumber"}});
  rows_.first();
}
