/*
 * Runs the receipts report over a denial interest procedure and prepares its rows for printing in
 * pages of eleven lines. The constructor builds the two total tables and links the page totals to
 * the parcels by PageNumber. After the base class has run the procedure, CalculateLinePageNbrs
 * writes page and line numbers into the rows and sums their paid interest into both tables.
 */
#include "reports/rules/denials/jx_rpt_denia_int_smry_form4142_exec.h"

#include <optional>

#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/db/statement.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/denials/interest_page_totals.h"

namespace {

using report::ColumnType;
using report::Value;

// In the order of InterestPortionColumns, which AddToInterestTotals relies on: total, local,
// county, state.
const char* const Form4142Paid[] = {"InterestPaid", "lointerestpaid", "cointerestpaid", "stinterestpaid"};

}  // namespace

// SummaryTables owns both tables, so it is declared, and thereby built, before the references into
// it.
TVNSJXRptDeniaIntSmryForm4142Exec::TVNSJXRptDeniaIntSmryForm4142Exec(const std::string& fileName)
    : TVNSQVRptRcptExec(fileName),
      SummaryTables(std::make_unique<TQORRtmTables>(ReportStore().Database(), ReportDM->ReadTransaction())),
      GrandTotals(SummaryTables->AddMemTable("GrandTotals")),
      PageTotals(SummaryTables->AddMemTable("PageTotals")) {
  CreateMemoryTables();
  SetProcedureName("jx_rpt_denialintsmry_exec");
  CountProcedureName = "jx_rpt_denialintsmry_exec";
  SetColumnSelectList("*");
  CountSelect = "count(*)";
  ParameterList += ",:DoDenialDetail";
}

// Defined here because the header only declares TQORRtmTables, and the unique_ptr needs the full
// type to delete it.
TVNSJXRptDeniaIntSmryForm4142Exec::~TVNSJXRptDeniaIntSmryForm4142Exec() = default;

void TVNSJXRptDeniaIntSmryForm4142Exec::SetParameters() {
  // The base binds first, so the values set below are the ones that stand.
  TVNSQVRptRcptExec::SetParameters();
  qrySQL().ParamByName("DoDenialDetail").SetString("Y");
  qrySQL().ParamByName("CountOnlyYn").SetString("N");
}

void TVNSJXRptDeniaIntSmryForm4142Exec::OverrideColumnSelectList() {
  TVNSQVRptRcptExec::OverrideColumnSelectList();
  SetColumnSelectList("*");
}

void TVNSJXRptDeniaIntSmryForm4142Exec::ExecuteProcedure() {
  TVNSQVRptRcptExec::ExecuteProcedure();
  CalculateLinePageNbrs();
}

void TVNSJXRptDeniaIntSmryForm4142Exec::CreateMemoryTables() {
  GrandTotals.Data().defineColumns(InterestPortionTableColumns({}));
  PageTotals.Data().defineColumns(InterestPortionTableColumns({{"PageNumber", ColumnType::Integer, 0}}));
  PageTotals.Data().setIndex({{"PageNumber"}});
  PageTotals.Pipeline().linkByFields(ReportDM->Pipeline("Parcels"), {"PageNumber"});
  ReportDM->Pipelines().addShared(GrandTotals.Pipeline());
  ReportDM->Pipelines().addShared(PageTotals.Pipeline());
}

void TVNSJXRptDeniaIntSmryForm4142Exec::EraseMemoryTables() {
  GrandTotals.Data().clear();
  PageTotals.Data().clear();
}

void TVNSJXRptDeniaIntSmryForm4142Exec::CalculateLinePageNbrs() {
  // A second run starts again from empty totals; otherwise its amounts would be added to the old
  // ones.
  EraseMemoryTables();
  report::Table& rows = ReportDM->tblParcels();
  report::Table& grand = GrandTotals.Data();
  report::Table& pages = PageTotals.Data();
  const TInterestNumberingScope numbering(rows, ProgressForm.get());
  int line = 0, page = 1;
  for (rows.first(); !rows.eof(); rows.next()) {
    NextInterestLine(line, page);
    rows.edit(rows.recNo()).set("LineNumber", Value::Integer(line)).set("PageNumber", Value::Integer(page)).post();
    Currency amounts[4];
    for (int i = 0; i < 4; ++i) amounts[i] = MoneyOf(rows.current(Form4142Paid[i]));
    AddToInterestTotals(pages, grand, page, amounts);
    if (ProgressForm) {
      ProgressForm->IncrementBar();
      if (ProgressForm->CancelState() == TReportProgress::Cancelled) {
        // The row at which Cancel is noticed is already numbered and totalled; the scope still
        // restores the table on the way out.
        Completed = false;
        break;
      }
    }
  }
}
