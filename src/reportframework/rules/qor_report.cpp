/*
 * Prepares a report run and turns the preview's request for new search data into a re-run.
 * ViewReport and EditReport here only record the mode and wire up the data module; derived classes
 * do the running. OnBeforeAutoSearchCreate drives the derived steps in a fixed order: save,
 * re-filter, restore if that failed, then delete what was saved.
 */
#include "reportframework/rules/qor_report.h"

#include <filesystem>

#include "ground/values/text_basics.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/template_scans.h"

TQorReport::TQorReport(const std::string& fileName)
    : TemplateFileName(fileName),
      FileName(fileName),
      ReportDM(std::make_unique<TQorReportBuilderDataModule>()),
      ReportFilters(std::make_unique<TQorReportFilters>()) {
  ReportDM->SetEnableAutoSearch(true);
  ReportDM->Pipelines().addShared(ReportFilters->FiltersPipeline());
  ColumnsToPrint.SetCaseSensitive(false);
  if (!Trim(fileName).empty() && std::filesystem::exists(fileName)) GetColumnstoPrint(fileName, ColumnsToPrint);
}

TQorReport::~TQorReport() = default;

void TQorReport::PrepareRun(const std::string& mode) {
  ReportMode = mode;
  ReportDM->SetFileName(FileName);
  ReportDM->SetEnableAutoSearch(EnableAutoSearch);
  // The callback holds a bare this, which works because this object owns ReportDM and cannot be
  // copied.
  ReportDM->RunOptions().onSearchData = [this] { return OnBeforeAutoSearchCreate(); };
}

void TQorReport::ViewReport() {
  PrepareRun("VIEW");
}

void TQorReport::EditReport() {
  PrepareRun("EDIT");
}

void TQorReport::SetEnableAutoSearch(bool enable) {
  EnableAutoSearch = enable;
  ReportDM->SetEnableAutoSearch(enable);
}

bool TQorReport::OnBeforeAutoSearchCreate() {
  FirstAutoSearch = false;
  // A zero count lets AssignReportNotation ask again during the new run.
  ReportRunState().ReportNotationCount = 0;
  bool goOn = false;
  InternalSaveBeforeRefilter();
  try {
    ReFilterReport(goOn);
    // A cancelled fetch can leave goOn true, so Completed has to be tested as well.
    if (!goOn || !Completed) {
      ReportRunState().ReuseReportNotation = true;
      ReportRunState().ReuseReportOptions = true;
      InternalRestoreOnNoRecords();
    }
  } catch (...) {
    InternalRestoreOnNoRecords();
    InternalDeleteAfterRefilter();
    throw;
  }
  InternalDeleteAfterRefilter();
  return goOn && Completed;
}
