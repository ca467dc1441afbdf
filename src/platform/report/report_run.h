#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/tdatetime.h"
#include "platform/report/page.h"
#include "platform/report/report_model.h"

class IDialogService;

namespace report {

class DeviceRegistry;
class FunctionRegistry;
class PipelineSet;
class RunState;

// The zoom the preview opens at.
enum class PreviewZoom { PageWidth, WholePage, Percent100 };

struct ReportRunOptions {
  std::string device;    // blank means "Screen"
  std::string fileName;  // for a file device
  int copies = 0;        // 0: the template's Copies
  int64_t startingLabel = 0;
  int passes = 0;                                    // 0: as the template needs
  TDateTime printTime = 0;                           // 0: the time the run starts
  std::map<std::string, bool> collapsed;             // drill-downs by object name (upper case)
  std::map<std::string, std::string> runtimeImages;  // picture bytes by image user name (upper case)
  RunState* runState = nullptr;
  IDialogService* dialogs = nullptr;
  std::function<void(const std::string&)> trace;
  std::string creator;            // empty: the program's file description
  std::string printDialogDevice;  // the device chosen in the print dialog, for Report.PrintDialogDevice
  // The preview's hooks: Search Data (true when new data came; offered only
  // when set) and Email.
  std::function<bool()> onSearchData;
  std::function<void()> onEmail;
  PreviewZoom previewZoom = PreviewZoom::PageWidth;
  // The preview's Find Text; off, it is neither shown nor reached by its key.
  bool textSearch = true;
};

// One print of a template over its pipelines to a device chosen by name.
class ReportRun {
 public:
  ReportRun(const ReportModel& model, PipelineSet& pipelines, const FunctionRegistry& functions,
            const DeviceRegistry& devices, ReportRunOptions options);

  // Checks the device and binds the template before any device opens;
  // then lays the pages out into the device. A fault during the run aborts
  // the device, which removes its partial files, and propagates.
  void print();
  // The pages alone, as the preview keeps them.
  std::vector<Page> pages();
  void pages(const std::function<void(Page&&)>& take);

  LabelGeometry labelGeometry() const { return model_.labelGeometry(); }
  bool hasSavedFields() const { return model_.hasSavedFields(); }
  // The copies of a print: the run's when it gives any, else the template's
  // Copies, at least 1.
  int copies() const;
  ReportRunOptions& options() { return options_; }
  const ReportModel& model() const { return model_; }

 private:
  const ReportModel& model_;
  PipelineSet& pipelines_;
  const FunctionRegistry& functions_;
  const DeviceRegistry& devices_;
  ReportRunOptions options_;
};

// The creator a PDF names: this program's file description.
std::string ProgramDescription();

// The time a run prints as its own when its options give none; 0, the
// default, is the clock's time. Tests fix it so that a printed page does not
// change with the hour.
void SetDefaultPrintTime(TDateTime time);

}  // namespace report
