/*
 * Carries one report from template file to output. PrintReport loads the template on first use,
 * checks the device, settles the output file name, fills a copy of the run options and then hands
 * all of it to the report engine. The event methods answer the engine's questions through flags
 * kept between calls, and DesignReport opens the editor on the same file and pipelines.
 */
#include "reportframework/rules/report_builder_data_module.h"

#include <filesystem>
#include <stdexcept>

#include "foundation/services/security/permits.h"
#include "ground/values/text_basics.h"
#include "platform/report/device.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/report_mail.h"
#include "reportframework/rules/report_run_ui.h"
#include "reportframework/rules/template_scans.h"

TQorReportBuilderDataModule::TQorReportBuilderDataModule() : DesignerSettingsFile(GetRBuilderIniStorageName()) {}

void TQorReportBuilderDataModule::SetReportZoomSetting(TZoomSetting& zoom) const {
  // The overload with an error code returns false instead of throwing when the path can't be
  // examined.
  std::error_code error;
  if (!std::filesystem::is_regular_file(FileName, error)) return;  // a template not saved yet
  const std::string setting = UpperCase(Trim(GetDataModuleName(FileName, "ZOOMSETTING")));
  if (setting == "ZSPAGEWIDTH") zoom = TZoomSetting::PageWidth;
  if (setting == "ZSWHOLEPAGE") zoom = TZoomSetting::WholePage;
  if (setting == "ZS100PERCENT") zoom = TZoomSetting::Percent100;
}

bool TQorReportBuilderDataModule::ppReportBeforeAutoSearchDialogCreate() {
  // AutoSearchStarted is true in a new object, so the first event answers false; clearing it lets
  // later events answer true while AutoSearch is enabled.
  const bool reset = !AutoSearchStarted && EnableAutoSearch;
  AutoSearchStarted = false;
  return reset;
}

void TQorReportBuilderDataModule::ppReportFileDeviceCreate(const std::string& deviceName) const {
  // Without a loaded model there is nothing to check, and the device passes.
  if (Model && SameText(Trim(deviceName), report::CsvDeviceName) && !CanPrintToCSVFile(*Model))
    throw std::runtime_error("Report is not setup to print to a csv file.");
}

void TQorReportBuilderDataModule::LoadFromFile() {
  Model = report::ReportModel::loadFile(FileName);
}

void TQorReportBuilderDataModule::NewReport() {
  Model = report::ReportModel::create("ppReport", FileName);
}

void TQorReportBuilderDataModule::PrintReport(const std::string& deviceName) {
  if (!Model) LoadFromFile();
  // A copy, so the device, file name and zoom of this print don't carry over into the next one.
  report::ReportRunOptions options = Options;
  options.device = Trim(deviceName).empty() ? report::ScreenDeviceName : deviceName;
  // An unknown name gives null here and skips both the CSV check and the file name question.
  const report::DeviceInfo* device = ReportDevices().find(options.device);
  // Refused before the clerk is asked for a file name.
  if (device) ppReportFileDeviceCreate(device->name);
  if (device && !device->extension.empty() && Trim(options.fileName).empty()) {
    // No value and a blank value differ: a blank answer ends the print quietly, while no value
    // lets the run go on without a file name.
    const std::optional<std::string> chosen = ReportRunUi().AskOutputFileName(device->name, device->filter);
    if (chosen && Trim(*chosen).empty()) return;
    if (chosen) options.fileName = *chosen;
  }
  if (!EnableAutoSearch) options.onSearchData = nullptr;
  options.textSearch = EnableTextSearch;
  // Page width is the starting value because SetReportZoomSetting leaves zoom untouched when the
  // template names no known setting.
  TZoomSetting zoom = TZoomSetting::PageWidth;
  SetReportZoomSetting(zoom);
  options.previewZoom = zoom == TZoomSetting::WholePage    ? report::PreviewZoom::WholePage
                        : zoom == TZoomSetting::Percent100 ? report::PreviewZoom::Percent100
                                                           : report::PreviewZoom::PageWidth;
  PrintingComplete = false;
  report::ReportRun run(*Model, PipelineSet, ReportFunctions(), ReportDevices(), options);
  // Set on the run after it is built, because the hook needs a reference to that run. The run and
  // this object must both be alive when it is called.
  run.options().onEmail = [this, &run] { EmailReportRunFromPreview(run, FileName); };
  run.print();
  // Not reached when print throws, so PrintingComplete then stays false.
  ppReportPrintingComplete();
}

void TQorReportBuilderDataModule::DirectPrint() {
  PrintReport(report::PrinterDeviceName);
}

void TQorReportBuilderDataModule::DesignReport() {
  AutoSearchStarted = false;
  // The editor gets the file name and not Model, so no template has to be loaded first.
  ReportRunUi().DesignReport(FileName, PipelineSet, Options, Permits_EditReports(), DesignerSettingsFile);
}
