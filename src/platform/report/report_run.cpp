/*
 * Carries out one print: it turns the run's options into layout options, binds the template to its
 * pipelines, and passes the pages to a device or to the caller. Both print and pages build a new
 * LayoutEngine at each call and must bind it before running it. Changes made through options()
 * therefore take effect at the next call.
 */
#include "platform/report/report_run.h"

#include <QDateTime>
#include <filesystem>

#include "foundation/services/files/build_numbers.h"
#include "ground/values/text_basics.h"
#include "platform/report/device.h"
#include "platform/report/layout_engine.h"

namespace report {

namespace {

TDateTime DefaultPrintTime = 0;

TDateTime NowAsReportTime() {
  if (DefaultPrintTime != 0) return DefaultPrintTime;
  QDateTime now = QDateTime::currentDateTime();
  QDate d = now.date();
  QTime t = now.time();
  return EncodeDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

LayoutOptions LayoutOptionsOf(const ReportRunOptions& o) {
  LayoutOptions l;
  l.passes = o.passes;
  l.startingLabel = o.startingLabel;
  // The run's own time wins, then the fixed default, then the clock. It is settled once per
  // engine, so all pages of one layout share it.
  l.printTime = o.printTime != 0 ? o.printTime : NowAsReportTime();
  l.runState = o.runState;
  l.dialogs = o.dialogs;
  l.trace = o.trace;
  l.runtimeImages = o.runtimeImages;
  l.collapsed = o.collapsed;
  l.printDialogDevice = o.printDialogDevice;
  return l;
}

}  // namespace

void SetDefaultPrintTime(TDateTime time) {
  DefaultPrintTime = time;
}

std::string ProgramDescription() {
  std::error_code error;
  // On Linux this link leads to the running executable. The error_code form does not throw when it
  // cannot be read; an empty path is passed on instead.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return FileDescription(error ? std::string() : self.string());
}

// The model, pipelines and registries are held by reference and must outlive the run.
ReportRun::ReportRun(const ReportModel& model, PipelineSet& pipelines, const FunctionRegistry& functions,
                     const DeviceRegistry& devices, ReportRunOptions options)
    : model_(model), pipelines_(pipelines), functions_(functions), devices_(devices), options_(std::move(options)) {}

void ReportRun::pages(const std::function<void(Page&&)>& take) {
  LayoutEngine layout(model_, pipelines_, functions_, LayoutOptionsOf(options_));
  layout.bind();
  layout.run(take);
}

std::vector<Page> ReportRun::pages() {
  std::vector<Page> out;
  // Keeps all pages in memory, whereas the overload with a callback hands them over one by one.
  pages([&](Page&& page) { out.push_back(std::move(page)); });
  return out;
}

int ReportRun::copies() const {
  // A run asking for 3 prints 3 whatever the template says; with 0 or less the template's Copies
  // counts, and a Copies of 0 becomes 1.
  return options_.copies > 0 ? options_.copies : static_cast<int>(std::max<int64_t>(1, model_.root().integer("Copies")));
}

void ReportRun::print() {
  std::string name = Trim(options_.device).empty() ? std::string(ScreenDeviceName) : options_.device;
  const DeviceInfo& info = devices_.get(name);
  if (SameText(info.name, CsvDeviceName) && !model_.hasSavedFields())
    throw DeviceError("Report is not setup to print to a csv file.");
  LayoutEngine layout(model_, pipelines_, functions_, LayoutOptionsOf(options_));
  layout.bind();  // load and bind faults come before a device opens

  DeviceJob job;
  job.model = &model_;
  job.fileName = options_.fileName;
  job.copies = copies();
  job.run = this;
  job.creator = options_.creator.empty() ? ProgramDescription() : options_.creator;
  std::unique_ptr<Device> device = info.make();
  // begin is inside the try, so a device that fails while opening is aborted too. publish comes
  // only after end has succeeded, and a failure in either also leads to abort before the exception
  // goes on.
  try {
    device->begin(job);
    layout.run([&](Page&& page) { device->page(page); });
    device->end();
    device->publish();
  } catch (...) {
    device->abort();
    throw;
  }
}

}  // namespace report
