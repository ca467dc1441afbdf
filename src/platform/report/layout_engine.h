#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ground/values/tdatetime.h"
#include "platform/report/page.h"

class IDialogService;

namespace report {

class FunctionRegistry;
class PipelineSet;
class ReportModel;
class RunState;

struct LayoutOptions {
  int passes = 0;             // 0: as the template needs; 1 or 2 forces it
  int64_t startingLabel = 0;  // 0: the template's
  TDateTime printTime = 0;
  RunState* runState = nullptr;
  IDialogService* dialogs = nullptr;
  std::function<void(const std::string&)> trace;
  // Pictures handed to the run for `Runtime` images, by the image's user
  // name (upper case): the bytes of a picture file.
  std::map<std::string, std::string> runtimeImages;
  // Drill-down regions or sub-reports shown collapsed, by object name (upper
  // case) or by instance ("NAME#3", the third print of its band); every
  // other one is expanded.
  std::map<std::string, bool> collapsed;
  // The device chosen in the print dialog; empty when none was shown.
  std::string printDialogDevice;
};

// Lays a template out over its pipelines into pages, following the band
// rules: page header and footer, title, group breaks with their footers
// reading the group's last row, details, summary, Calcs, page sets and
// two passes. It is the ScriptHost of the template's event code.
class LayoutEngine {
 public:
  LayoutEngine(const ReportModel& model, PipelineSet& pipelines, const FunctionRegistry& functions,
               LayoutOptions options);
  ~LayoutEngine();

  // Checks the template against its data before anything prints: binds all
  // code and refuses what the engine cannot print. Raises ScriptError or
  // std::runtime_error.
  void bind();
  // Runs every pass; the pages of the last one go to `takePage`, each as it is
  // finished. Run-time faults propagate (ScriptError, std::runtime_error).
  void run(const std::function<void(Page&&)>& takePage);
  int passes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace report
