#pragma once

#include <string>

#include "reportframework/rules/report_run_ui.h"

#include "foundation/services/dialogs/msg_dlg_types.h"

class TQorIbxModelsStorage;

// Small pieces every report run shares.

constexpr const char* NoReportRecordsMessage = "No records were found that match the specified criteria.";

// "No records were found that match the specified criteria." with OK; a
// report's hint of where its rows come from follows on its own line.
void ShowNoReportRecords(TMsgDlgType type, const std::string& hint = {});
// The program's open tax storage; raises when there is none.
TQorIbxModelsStorage& ReportStore();
// A criteria flag: "T" or "TRUE" in any case.
bool IsTrueCriterion(const std::string& value);

// Runs the steps between the run's CreateProgressForm and FreeProgressForm;
// the window is freed also when a step fails.
template <class Run, class Steps>
void WithProgressWindow(Run& run, Steps&& steps) {
  run.CreateProgressForm();
  try {
    steps();
  } catch (...) {
    run.FreeProgressForm();
    throw;
  }
  run.FreeProgressForm();
}

// The end of every run that may show something: pending events processed
// when it goes, also after a failure.
class TRunEndScope {
 public:
  TRunEndScope() = default;
  ~TRunEndScope() { ReportRunUi().ProcessMessages(); }
  TRunEndScope(const TRunEndScope&) = delete;
  TRunEndScope& operator=(const TRunEndScope&) = delete;
};

// Window updates of the active form off while the work lays a report out
// (its preview or editor paints itself), on again however it ends.
template <class Work>
void WithWindowUpdatesLocked(Work&& work) {
  ReportRunUi().LockWindowUpdates();
  try {
    work();
  } catch (...) {
    ReportRunUi().UnlockWindowUpdates();
    throw;
  }
  ReportRunUi().UnlockWindowUpdates();
}
