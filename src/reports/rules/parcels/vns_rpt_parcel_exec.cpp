/*
 * Runs the parcel listing and, on request, the districts of each parcel with a tally per district.
 * SetOtherOpt reads the option words, AssignReportProperties passes them to the filter dialog and
 * takes its answer, and SetParameters binds that answer to the main procedure. ExecuteSubProcedure
 * sets the district query and then calls SaveTotals, which walks the main rows already fetched.
 * The tally lives in an in-memory table that stays hidden until SaveTotals fills it.
 */
#include "reports/rules/parcels/vns_rpt_parcel_exec.h"

#include <optional>
#include <stdexcept>

#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "platform/reportdb/db_row_source.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_utils.h"
#include "reports/rules/criteria/vns_parcel_criteria.h"

namespace {

// A null becomes an empty text, so rows without a code are tallied together under the empty code.
std::string DistrictText(const report::Value& value) {
  return value.IsNull() ? std::string() : value.AsText();
}

}  // namespace

TVNSRptParcelExec::TVNSRptParcelExec(const std::string& fileName)
    : TVNSRptMainCommonExec(fileName), TempData(std::make_unique<TTblSyTempDataBusinessRules>()) {
  ProcedureName = "vns_rpt_parcel_exec";
  ParameterList = ":CountOnlyYn, :GetNamesYn, :NameTypeToGet_In, :GetMBORYn, :ValueYear, :WhereSQL, :TableXLates ";
  CountSelect = "NbrofRecords";
  PipelineUserName = "Parcels";
  OrderBy = "ParcelNbr";
  rtmTables_ = std::make_unique<TQORRtmTables>(ReportStore().Database(), Transaction());
  TQORRtmTable& districts = rtmTables_->Add("ParcelDistricts", ReportPipeline);
  districts.SetSkipWhenNoRecords(false);
  ReportDM->Pipelines().addShared(districts.Pipeline());
  // Has no query of its own: SaveTotals fills it row by row, and it stays hidden unless that
  // happens.
  TQORRtmTable& totals = rtmTables_->AddMemTable("DistrictTotals");
  totals.Data().defineColumns({{"DistrictCode", report::ColumnType::String, 5},
                               {"Description", report::ColumnType::String, 30},
                               {"Amount", report::ColumnType::Currency, 0}});
  totals.SetVisible(false);
  ReportDM->Pipelines().addShared(totals.Pipeline());
}

TVNSRptParcelExec::~TVNSRptParcelExec() = default;

void TVNSRptParcelExec::SetOtherOpt(const std::string& text) {
  TVNSRptMainCommonExec::SetOtherOpt(text);
  // Passes a plain pointer; TempData stays owned by this report, so the input options must not be
  // used after the report is gone.
  InputOptions.TempData = TempData.get();
  DoParcelDistricts = Word("DOPARCELDIST");
  if (Word("DEFAULTSPLITDATES")) OutputOptions.SearchCriteria.ExcludeSplitDates = true;
}

bool TVNSRptParcelExec::AssignReportProperties() {
  // Set before the NoDialog test, so the district table has a statement whether or not a dialog is
  // shown.
  rtmTables_->GetTableByName("ParcelDistricts").SQLAdd("Select * from districtcodes");
  // Without a dialog the answer is false, the same as for a cancelled one.
  if (NoDialog) return false;
  InputOptions.ShowPrintToPrinter = FirstRefilter;
  if (Word("SHOWVALUESTAB")) InputOptions.ShowValuesTab = true;
  if (Word("SHOWACTVTAB")) InputOptions.ShowActivityTab = true;
  if (Word("DEFAULTSPLITDATES")) InputOptions.DefaultSplitDates = true;
  if (Word("NOYEARDEFAULT")) InputOptions.NoYearDefault = true;
  if (Word("EXCLUDERETIREDUNCHECKED")) InputOptions.ExcludeRetiredClasses = false;
  const auto& dialog = vns_parcel::FilterDialog();
  if (!dialog) throw std::runtime_error("Report printing is not available yet.");
  // The order, the printer choice and the filter description are taken over only after an OK.
  if (!dialog(InputOptions, OutputOptions)) return false;
  OrderBy = OutputOptions.OrderBy;
  PrintToPrinter = OutputOptions.PrintToPrinter;
  FilterDescription.SetFilterList(OutputOptions.CriteriaLines);
  return true;
}

void TVNSRptParcelExec::SetParameters() {
  TVNSRptMainCommonExec::SetParameters();
  // CountOnly is "Y" only while GetReportRecordCount runs, which lets one procedure serve both the
  // count and the listing.
  FQuery.ParamByName("CountOnlyYn").SetString(CountOnly);
  FQuery.ParamByName("GetNamesYn").SetString("Y");
  FQuery.ParamByName("NameTypeToGet_In").SetString("OWNER");
  FQuery.ParamByName("GetMBORYn").SetString("Y");
  FQuery.ParamByName("ValueYear").SetInteger(WholeNumberOr0(OutputOptions.ValueYear));
  FQuery.ParamByName("WhereSQL").SetString(OutputOptions.SearchCriteria.GetWhere(""));
  FQuery.ParamByName("TableXLates").SetString(OutputOptions.CriteriaLines.Values("TABLEXLATES"));
}

// The flag goes back to "N" on the failure path too; otherwise the next full run would ask the
// procedure for a count.
int TVNSRptParcelExec::GetReportRecordCount() {
  CountOnly = "Y";
  int count = 0;
  try {
    count = TVNSRptMainCommonExec::GetReportRecordCount();
  } catch (...) {
    CountOnly = "N";
    throw;
  }
  CountOnly = "N";
  return count;
}

void TVNSRptParcelExec::ExecuteSubProcedure() {
  TVNSRptMainCommonExec::ExecuteSubProcedure();
  // Without the option word the tally is neither filled nor shown.
  if (!DoParcelDistricts) return;
  // The district list is always empty; a main table without rows asks for no parcel.
  const std::string parcel = NoRecords ? "''" : ":ParcelNbr";
  rtmTables_->GetTableByName("ParcelDistricts")
      .SQLAdd("Select * from QV_RPT_DISTRICTS_FORPARCEL_EXEC(" + parcel + ", '')");
  SaveTotals();
}

// Runs the district procedure once more for each main row and counts the rows per district code.
// Amount is a money column used as a counter: a code returned for three parcels, once each, ends
// at 3.
void TVNSRptParcelExec::SaveTotals() {
  TQORRtmTable& totalsTable = rtmTables_->GetTableByName("DistrictTotals");
  report::Table& totals = totalsTable.Data();
  // The table outlives a run, so old counts are cleared before new ones are added.
  totals.clear();
  totalsTable.SetVisible(true);
  ProgressForm->SetStepPos(1);
  ProgressForm->SetNbrofRecords(-3);
  // Uses the report's own transaction, so the tally reads under the same transaction as the
  // report.
  const report::QueryFactory query = report::DbQueryFactory(ReportStore().Database(), &Transaction());
  try {
    for (ReportTable.first(); !ReportTable.eof(); ReportTable.next()) {
      report::Table districts;
      std::unique_ptr<report::RowSource> rows =
          query("Select * from QV_RPT_DISTRICTS_FORPARCEL_EXEC(:ParcelNbr, :Filter_DistrictsList)",
                {{"ParcelNbr", ReportTable.current("ParcelNbr")}, {"Filter_DistrictsList", report::Value::Text("")}});
      districts.fill(*rows, 100);
      for (size_t i = 0; i < districts.size(); ++i) {
        const std::string code = DistrictText(districts.value(i, "DistrictCode"));
        const std::optional<size_t> found = totals.locate({{"DistrictCode", report::Value::Text(code)}});
        // The first row with a code also supplies its description; later rows raise the amount and
        // leave the description alone.
        if (!found) {
          totals.append()
              .set("DistrictCode", report::Value::Text(code))
              .set("Description", report::Value::Text(DistrictText(districts.value(i, "Description"))))
              .set("Amount", report::Value::Money(Currency::FromUnits(1)))
              .post();
        } else {
          const Currency amount = totals.value(*found, "Amount").AsMoney();
          totals.edit(*found).set("Amount", report::Value::Money(amount + Currency::FromUnits(1))).post();
        }
      }
      ProgressForm->IncrementBar();
    }
  } catch (...) {
    // The loop has moved the main table's cursor, so both tables are rewound before the error goes
    // on, as they are after a normal end.
    ReportTable.first();
    totals.first();
    throw;
  }
  // The main table stands past its last row here; without the rewind a reader starting from the
  // current row would find nothing.
  ReportTable.first();
  totals.first();
}
