/*
 * Prepares the parcel reports and re-runs them when the preview asks for new search data. Unlike
 * TQorReport, it keeps the old parcels, ranges and totals in local tables during the re-run
 * instead of leaving that to derived steps. ReFilterReport does the actual run; on failure the
 * tables are swapped back.
 */
#include "reportframework/rules/qv_report.h"

#include <filesystem>

#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/temp_data_business_rules.h"
#include "reportframework/rules/template_scans.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

TVNSQVReport::TVNSQVReport(const std::string& fileName)
    : SysOption(std::make_unique<TSysOption>()),
      TemplateFileName(fileName),
      TempData(std::make_unique<TTblSyTempDataBusinessRules>()),
      FileName(fileName),
      ReportDM(std::make_unique<TQVParcelReportDataModule>()),
      ReportFilters(std::make_unique<TQorReportFilters>()) {
  ReportDM->LoadReportMessages(fileName);
  ReportDM->SetEnableAutoSearch(true);
  ReportDM->Pipelines().addShared(ReportFilters->FiltersPipeline());
  ColumnsToPrint.SetCaseSensitive(false);
  if (std::filesystem::exists(fileName)) GetColumnstoPrint(fileName, ColumnsToPrint);
}

TVNSQVReport::~TVNSQVReport() = default;

// Must run before the preview opens, as it installs the callback that the preview's search uses.
void TVNSQVReport::PrepareRun(const std::string& mode) {
  ReportMode = mode;
  ReportDM->SetFileName(FileName);
  ReportDM->SetEnableAutoSearch(EnableAutoSearch);
  ReportDM->RunOptions().onSearchData = [this] { return OnBeforeAutoSearchCreate(); };
}

void TVNSQVReport::ViewReport() {
  PrepareRun(ViewRTM);
}

void TVNSQVReport::EditReport() {
  PrepareRun(EditRTM);
}

void TVNSQVReport::SetEnableAutoSearch(bool enable) {
  EnableAutoSearch = enable;
  ReportDM->SetEnableAutoSearch(enable);
}

void TVNSQVReport::EraseRangesMemoryTable() {
  RangesTable.clear();
}

bool TVNSQVReport::OnBeforeAutoSearchCreate() {
  FirstAutoSearch = false;
  // The rows the preview shows stay aside until the new run has succeeded.
  report::Table keptRows;
  report::Table keptRanges;
  report::Table keptTotals;
  // Swapping empties the live tables without copying any rows.
  ReportDM->SwapParcels(keptRows);
  std::swap(keptRanges, RangesTable);
  std::swap(keptTotals, ReportDM->cdsTotals());
  // The swap took the column definitions away too, so the empty tables get them back before the
  // run fills them.
  RangesTable.defineColumns(keptRanges.columns());
  ReportDM->cdsTotals().defineColumns(keptTotals.columns());
  bool goOn = false;
  // Shared by the error and the cancel path. The reuse flags stop the restored report from asking
  // its questions again, and the two hooks let derived reports act just before and after the
  // parcels return.
  auto restore = [&] {
    ReportRunState().ReuseReportNotation = true;
    ReportRunState().ReuseReportOptions = true;
    InternalBeforeRefilterCancel();
    ReportDM->SwapParcels(keptRows);
    InternalAfterRefilterCancel();
    std::swap(keptRanges, RangesTable);
    std::swap(keptTotals, ReportDM->cdsTotals());
  };
  try {
    ReFilterReport(goOn);
  } catch (...) {
    restore();
    throw;
  }
  // Both are needed: goOn says that the run should proceed, Completed that its fetch reached the
  // end.
  if (!goOn || !Completed) {
    restore();
    return false;
  }
  // On success the kept tables, with the old rows, are released on return.
  return true;
}
