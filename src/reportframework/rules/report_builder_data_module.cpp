#include "reportframework/rules/report_builder_data_module.h"

#include "foundation/services/security/permits.h"
#include "ground/values/text_basics.h"
#include "platform/report/device.h"
#include "reportframework/rules/report_engine.h"
#include "reportframework/rules/report_mail.h"
#include "reportframework/rules/report_run_ui.h"

void TQorReportBuilderDataModule::LoadFromFile() {
  Model = report::ReportModel::loadFile(FileName);
}

void TQorReportBuilderDataModule::NewReport() {
  Model = report::ReportModel::create("ppReport", FileName);
}

void TQorReportBuilderDataModule::PrintReport(const std::string& deviceName) {
  if (!Model) LoadFromFile();
  report::ReportRunOptions options = Options;
  options.device = Trim(deviceName).empty() ? report::ScreenDeviceName : deviceName;
  const report::DeviceInfo* device = ReportDevices().find(options.device);
  if (device && !device->extension.empty() && Trim(options.fileName).empty()) {
    const std::optional<std::string> chosen = ReportRunUi().AskOutputFileName(device->name, device->filter);
    if (chosen && Trim(*chosen).empty()) return;
    if (chosen) options.fileName = *chosen;
  }
  if (!EnableAutoSearch) options.onSearchData = nullptr;
  PrintingComplete = false;
  report::ReportRun run(*Model, PipelineSet, ReportFunctions(), ReportDevices(), options);
  run.options().onEmail = [this, &run] { EmailReportRunFromPreview(run, FileName); };
  run.print();
  PrintingComplete = true;
}

void TQorReportBuilderDataModule::DirectPrint() {
  PrintReport(report::PrinterDeviceName);
}

void TQorReportBuilderDataModule::DesignReport() {
  AutoSearchStarted = false;
  ReportRunUi().DesignReport(FileName, PipelineSet, Options, Permits_EditReports());
}
