/*
 * Runs the denial interest summary and prepares its totals once the rows have been fetched. The
 * base class executes the procedure, then each row gets a page and line number and its four paid
 * amounts are added to two in-memory tables, one for the whole report and one with a row per page.
 * Both tables are offered to the report layout as shared pipelines. The numbering must match the
 * layout, since the page totals are found by page number.
 */
#include "reports/denials/jx_rpt_denia_int_smry_form4142_exec.h"

#include <optional>

#include "foundation/storage/qor_ibx_models_storage.h"
#include "platform/db/statement.h"
#include "reportframework/core/parcel_report_data_module.h"
#include "reportframework/core/report_progress.h"
#include "reportframework/core/report_run_support.h"
#include "reportframework/core/rtm_tables.h"

namespace {

using report::ColumnType;
using report::Value;

constexpr int Form4142LinesPerPage = 11;
// This array and the next are parallel: the amount read from Form4142Paid[i] is added to the
// column Form4142Totals[i], so their order must change together.
const char* const Form4142Totals[] = {"TotalInt", "LocalPortion", "CountyPortion", "StatePortion"};
const char* const Form4142Paid[] = {"InterestPaid", "lointerestpaid", "cointerestpaid", "stinterestpaid"};

// Takes the key columns by value and appends the four money columns, so both tables share the same
// totals and differ only in their keys.
std::vector<report::ColumnDef> Form4142Columns(std::vector<report::ColumnDef> keys) {
  for (const char* name : Form4142Totals) keys.push_back({name, ColumnType::Currency, 0});
  return keys;
}

// Adds to what the row already holds, so the four totals must have been set to zero when the row
// was appended.
void AddForm4142Amounts(report::Table& table, size_t row, const Currency (&amounts)[4]) {
  report::RowRef sums = table.edit(row);
  for (int i = 0; i < 4; ++i)
    sums.set(Form4142Totals[i], Value::Money(MoneyOf(table.value(row, Form4142Totals[i])) + amounts[i]));
  sums.post();
}

}  // namespace

// Both table members are created out of SummaryTables, so it has to be initialised before them.
TVNSJXRptDeniaIntSmryForm4142Exec::TVNSJXRptDeniaIntSmryForm4142Exec(const std::string& fileName)
    : TVNSQVRptRcptExec(fileName),
      SummaryTables(std::make_unique<TQORRtmTables>(ReportStore().Database(), ReportDM->ReadTransaction())),
      GrandTotals(SummaryTables->AddMemTable("GrandTotals")),
      PageTotals(SummaryTables->AddMemTable("PageTotals")) {
  GrandTotals.Data().defineColumns(Form4142Columns({}));
  PageTotals.Data().defineColumns(Form4142Columns({{"PageNumber", ColumnType::Integer, 0}}));
  PageTotals.Data().setIndex({{"PageNumber"}});
  // Ties the totals row to the page number of the current parcel row; it has nothing to match
  // until CalculateLinePageNbrs has written the numbers.
  PageTotals.Pipeline().linkByFields(ReportDM->Pipeline("Parcels"), {"PageNumber"});
  ReportDM->Pipelines().addShared(GrandTotals.Pipeline());
  ReportDM->Pipelines().addShared(PageTotals.Pipeline());
  SetProcedureName("jx_rpt_denialintsmry_exec");
  CountProcedureName = "jx_rpt_denialintsmry_exec";
  SetColumnSelectList("*");
  CountSelect = "count(*)";
  // Adds to the list the base has built; SetParameters must bind the same name.
  ParameterList += ",:DoDenialDetail";
}

TVNSJXRptDeniaIntSmryForm4142Exec::~TVNSJXRptDeniaIntSmryForm4142Exec() = default;

void TVNSJXRptDeniaIntSmryForm4142Exec::SetParameters() {
  TVNSQVRptRcptExec::SetParameters();
  qrySQL().ParamByName("DoDenialDetail").SetString("Y");
  qrySQL().ParamByName("CountOnlyYn").SetString("N");
}

// Sets "*" after the base has run, so that this choice is the last one made.
void TVNSJXRptDeniaIntSmryForm4142Exec::OverrideColumnSelectList() {
  TVNSQVRptRcptExec::OverrideColumnSelectList();
  SetColumnSelectList("*");
}

// The totals are computed from the fetched rows, so the base has to execute first.
void TVNSJXRptDeniaIntSmryForm4142Exec::ExecuteProcedure() {
  TVNSQVRptRcptExec::ExecuteProcedure();
  CalculateLinePageNbrs();
}

void TVNSJXRptDeniaIntSmryForm4142Exec::EraseMemoryTables() {
  GrandTotals.Data().clear();
  PageTotals.Data().clear();
}

// Numbers the rows in the order they come and sums them in the same pass. With 25 rows, pages 1
// and 2 hold 11 lines each and page 3 holds 3.
void TVNSJXRptDeniaIntSmryForm4142Exec::CalculateLinePageNbrs() {
  EraseMemoryTables();
  report::Table& rows = ReportDM->tblParcels();
  report::Table& grand = GrandTotals.Data();
  report::Table& pages = PageTotals.Data();
  const bool wasReadOnly = rows.readOnly();
  // Puts the caption, the read-only flag and the cursor back however the loop ends: at the last
  // row, on a cancel or by an exception. The page and line index is also set here, after the loop,
  // because the loop is still writing those two columns while it walks the rows.
  struct Restore {
    TReportProgress* progress;
    std::string caption;
    report::Table& rows;
    bool readOnly;
    ~Restore() {
      if (progress) progress->SetLabelCaption(caption);
      rows.setReadOnly(readOnly);
      rows.setIndex({{"PageNumber"}, {"LineNumber"}});
      rows.first();
    }
  } restore{ProgressForm.get(), ProgressForm ? ProgressForm->GetLabelCaption() : "", rows, wasReadOnly};
  if (ProgressForm) {
    ProgressForm->SetStepPos(1);
    ProgressForm->SetLabelCaption("Calculating Totals, do not disturb...");
  }
  rows.setReadOnly(false);
  int line = 0, page = 1;
  for (rows.first(); !rows.eof(); rows.next()) {
    if (++line > Form4142LinesPerPage) {
      line = 1;
      ++page;
    }
    rows.edit(rows.recNo()).set("LineNumber", Value::Integer(line)).set("PageNumber", Value::Integer(page)).post();
    Currency amounts[4];
    for (int i = 0; i < 4; ++i) amounts[i] = MoneyOf(rows.current(Form4142Paid[i]));
    // The single grand total row is made with the first parcel row, so a report without rows
    // leaves both tables empty.
    if (grand.size() == 0) {
      report::RowRef added = grand.append();
      for (const char* name : Form4142Totals) added.set(name, Value::Money(Currency()));
      added.post();
    }
    AddForm4142Amounts(grand, 0, amounts);
    std::optional<size_t> at = pages.locate({{"PageNumber", Value::Integer(page)}});
    if (!at) {
      report::RowRef added = pages.append();
      added.set("PageNumber", Value::Integer(page));
      for (const char* name : Form4142Totals) added.set(name, Value::Money(Currency()));
      added.post();
      // The position is looked up again after posting, as the table is indexed by page number.
      at = pages.locate({{"PageNumber", Value::Integer(page)}});
    }
    AddForm4142Amounts(pages, *at, amounts);
    if (ProgressForm) {
      ProgressForm->IncrementBar();
      // The cancel is tested after the row has been added, so the totals cover the rows up to and
      // including this one.
      if (ProgressForm->CancelState() == TReportProgress::Cancelled) {
        Completed = false;
        break;
      }
    }
  }
}
