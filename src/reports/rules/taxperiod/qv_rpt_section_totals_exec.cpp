/*
 * Splits one fetched result into totals and detail lines. After the base run, SplitSections walks
 * the main rows once, hands sections 1 and 2 to the subclass through AddSectionRow, and writes
 * page and line numbers into section 3. A filter then leaves the detail lines visible, and
 * FinishSections lets the subclass close its tables. The page sizes must be read before the walk,
 * since the numbering depends on them.
 */
#include "reports/rules/taxperiod/qv_rpt_section_totals_exec.h"

#include <cstdint>

#include "ground/values/number_texts.h"
#include "data/dictionary/domains.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxunits.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

namespace {

// The whole number in parentheses right after the word; `fallback` when the
// word is missing or what follows is no whole number.
int NumberAfter(const std::string& options, const std::string& word, int fallback) {
  // The options are upper-cased but the word is not, so callers must pass it in capitals. The
  // parenthesis must follow at once: "RowsPerPage(30)" gives 30, while "ROWSPERPAGE (30)",
  // "ROWSPERPAGE(0)" and "ROWSPERPAGE(10000)" give the fallback.
  const std::string upper = UpperCase(options);
  const size_t at = upper.find(word);
  if (at == std::string::npos) return fallback;
  const size_t open = at + word.size();
  if (open >= upper.size() || upper[open] != '(') return fallback;
  const size_t close = upper.find(')', open);
  if (close == std::string::npos) return fallback;
  int64_t value = 0;
  return TryParseInteger(Trim(upper.substr(open + 1, close - open - 1)), value) && value > 0 && value < 10000
             ? static_cast<int>(value)
             : fallback;
}

// A missing column or a null section counts as 0, which the walk passes over.
int64_t SectionOf(const report::Table& rows, size_t row, int column) {
  if (column < 0) return 0;
  const report::Value value = rows.value(row, static_cast<size_t>(column));
  return value.IsNull() ? 0 : value.AsInteger();
}

}  // namespace

TVNSQVRptSectionTotalsExec::TVNSQVRptSectionTotalsExec(const std::string& fileName)
    : TVNSQVRptTaxSumExec(fileName) {
  OrderBy = "Section, UISortOrder";
}

void TVNSQVRptSectionTotalsExec::OverrideColumnSelectList() { ColumnSelectList = "*"; }

int TVNSQVRptSectionTotalsExec::GetReportRecordCount() { return -3; }

void TVNSQVRptSectionTotalsExec::ReadPageSizes() {
  FirstPageRows = NumberAfter(RefilterOptions, "ROWSPERPAGE", 25);
  LaterPageRows = NumberAfter(RefilterOptions, "ROWSPERPG2", 55);
}

void TVNSQVRptSectionTotalsExec::ExecuteProcedure() {
  TVNSQVRptTaxSumExec::ExecuteProcedure();
  ReadPageSizes();
  SplitSections();
}

void TVNSQVRptSectionTotalsExec::SplitSections() {
  report::Table& rows = ReportDM->tblParcels();
  rows.setReadOnly(false);
  // An earlier filter would hide the totals lines from the walk.
  rows.clearFilter();
  EraseMemoryTables();
  const int section = rows.findColumn("Section");
  const int pageColumn = rows.findColumn("DetailPageNbr");
  const int lineColumn = rows.findColumn("DetailLineNbr");
  int line = 0;
  int page = 1;
  bool stopped = false;
  for (rows.first(); !rows.eof() && !stopped; rows.next()) {
    switch (SectionOf(rows, rows.recNo(), section)) {
      case 1:
        AddSectionRow(1);
        break;
      case 2:
        AddSectionRow(2);
        break;
      case 3: {
        // This break leaves only the switch; the flag ends the loop. Stopping here relies on the
        // section order, which puts the totals lines before the details.
        if (StopAtFirstDetail()) {
          stopped = true;
          break;
        }
        SeeDetailRow();
        ++line;
        if ((page == 1 && line > FirstPageRows) || (page > 1 && line > LaterPageRows)) {
          ++page;
          line = 1;
        }
        if (pageColumn >= 0 && lineColumn >= 0)
          rows.edit(rows.recNo())
              .set(static_cast<size_t>(pageColumn), report::Value::Integer(page))
              .set(static_cast<size_t>(lineColumn), report::Value::Integer(line))
              .post();
        break;
      }
      default:
        break;
    }
  }
  // The filter tests physical rows, so it reads by physical index and not by view index. Without a
  // Section column no row passes.
  rows.setFilter([section](const report::Table& table, size_t physicalRow) {
    if (section < 0) return false;
    const report::Value value = table.valueAtPhysical(physicalRow, static_cast<size_t>(section));
    return !value.IsNull() && value.AsInteger() == 3;
  });
  rows.first();
  FinishSections();
  rows.setReadOnly(true);
}

std::string TVNSQVRptSectionTotalsExec::PrimaryTaxUnit() const {
  TStorage* storage = Storage();
  const std::string key = TaxUnitList.substr(0, 255);
  // A list of units is no key (the lookup would cut it to one unit's code).
  if (!storage || Trim(key).empty() || key.size() > static_cast<size_t>(TSystaxunitcodeDomain_Width)) return TaxUnitList;
  // An unknown unit falls back to the setting's text.
  const TCustomViewTaxunit* unit = storage->TViewTaxunits_ByPK(key);
  return unit ? unit->GetUidescription() : TaxUnitList;
}


std::string RowText(const report::Value& value) {
  return value.Type() == report::ValueType::Text ? value.AsText() : "";
}
