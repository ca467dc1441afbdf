#pragma once

#include <memory>
#include <optional>
#include <string>

#include "reportframework/rules/report_progress.h"

namespace report {
class PipelineSet;
struct ReportRunOptions;
}  // namespace report

// What a report run needs of the screen: its progress window, pending
// events, the active form's painting and the template editor. The program
// installs the windowed service at start-up; until then runs are headless
// (a progress that is never cancelled, no editor).
class IReportRunUi {
 public:
  virtual ~IReportRunUi() = default;
  virtual std::unique_ptr<TReportProgress> CreateProgress() = 0;
  virtual void ProcessMessages() = 0;
  virtual void RepaintActiveForm() = 0;
  // Window updates of the active form off while a report is laid out.
  virtual void LockWindowUpdates() = 0;
  virtual void UnlockWindowUpdates() = 0;
  // The template editor, modal, over the run's data; Save only when allowed.
  // The editor keeps its window settings in the settings file.
  virtual void DesignReport(const std::string& templatePath, report::PipelineSet& pipelines,
                            const report::ReportRunOptions& options, bool saveAllowed,
                            const std::string& settingsFile) = 0;
  // The file a file device writes when the run names none, asked of the
  // user: empty when cancelled; none when nobody can be asked (headless).
  virtual std::optional<std::string> AskOutputFileName(const std::string& /*deviceName*/,
                                                       const std::string& /*filter*/) {
    return std::nullopt;
  }
};

// The installed service (the headless one until another is installed).
IReportRunUi& ReportRunUi();
// Installs a service (not owned; nullptr restores the headless one) and
// returns the one it replaces.
IReportRunUi* SetReportRunUi(IReportRunUi* ui);
