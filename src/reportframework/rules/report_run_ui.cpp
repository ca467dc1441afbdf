/*
 * Keeps the one pointer through which report runs reach the screen. While it is null, calls go to
 * a headless service that does nothing, apart from tracing a request for the template editor.
 */
#include "reportframework/rules/report_run_ui.h"

#include "foundation/services/logging/trace.h"

namespace {

class THeadlessReportRunUi : public IReportRunUi {
 public:
  std::unique_ptr<TReportProgress> CreateProgress() override { return std::make_unique<TReportProgress>(); }
  void ProcessMessages() override {}
  void RepaintActiveForm() override {}
  void LockWindowUpdates() override {}
  void UnlockWindowUpdates() override {}
  void DesignReport(const std::string& templatePath, report::PipelineSet&, const report::ReportRunOptions&, bool,
                    const std::string&) override {
    Trace("No template editor without a screen: " + templatePath);
  }
};

THeadlessReportRunUi& HeadlessUi() {
  // Built on first use, so it is ready however early a run asks.
  static THeadlessReportRunUi ui;
  return ui;
}

IReportRunUi* installed = nullptr;

}  // namespace

IReportRunUi& ReportRunUi() {
  return installed != nullptr ? *installed : HeadlessUi();
}

IReportRunUi* SetReportRunUi(IReportRunUi* ui) {
  // A null result means the headless service was active; passing it back restores that state.
  IReportRunUi* previous = installed;
  installed = ui;
  return previous;
}
