#pragma once

#include <string>

#include "foundation/services/dialogs/cursor_stack.h"
#include "platform/report/pipeline.h"
#include "reportframework/rules/report_run_support.h"

// The road both report runs take, the tax reports' and the framework's. A
// Run offers CreateProgressForm, FreeProgressForm, AddSQL_StartTransaction,
// SetNbrofRecords, SetParameters, ExecuteProcedure, SetOtherOpts and
// OnBeforeSetParameters, and the fields Completed, NoRecords,
// PrintToPrinter, DeviceType and ReportDM.

// The four steps between the progress window's creation and its end.
template <class Run>
void RunReportSteps(Run& run) {
  run.AddSQL_StartTransaction();
  run.SetNbrofRecords();
  run.SetParameters();
  run.ExecuteProcedure();
}

// ViewReport after the base's: the steps under the progress window; unless
// cancelled, the no-records message (the report's hint after it) or the
// template loaded and printed to the printer or the device.
template <class Run>
void ViewReportRun(Run& run, const std::string& noRecordsHint) {
  TRunEndScope end;
  THourglassScope hourglass;
  WithProgressWindow(run, [&run] { RunReportSteps(run); });
  if (!run.Completed) return;
  if (run.NoRecords) {
    ShowNoReportRecords(mtInformation, noRecordsHint);
    return;
  }
  run.ReportDM->LoadFromFile();
  run.SetOtherOpts();
  WithWindowUpdatesLocked([&run] {
    if (run.PrintToPrinter) {
      run.ReportDM->DirectPrint();
    } else {
      run.ReportDM->PrintReport(run.DeviceType);
    }
  });
}

// EditReport after the base's: the steps under the progress window, the
// template loaded (then SetOtherOpts, when asked) and the editor opened on
// the rows, none too.
template <class Run>
void EditReportRun(Run& run, bool setOtherOpts) {
  TRunEndScope end;
  THourglassScope hourglass;
  WithProgressWindow(run, [&run] { RunReportSteps(run); });
  run.ReportDM->LoadFromFile();
  if (setOtherOpts) run.SetOtherOpts();
  WithWindowUpdatesLocked([&run] { run.ReportDM->DesignReport(); });
}

// ExecuteAsSubReport: the rows only, for a caller that uses the tables
// itself; every pipeline is hidden from the engine, and the caller's
// OnBeforeSetParameters hands the run its criteria first.
template <class Run>
void ExecuteReportAsSubReport(Run& run) {
  for (report::Pipeline* pipeline : run.ReportDM->Pipelines().all()) pipeline->visible = false;
  THourglassScope hourglass;
  WithProgressWindow(run, [&run] {
    if (run.OnBeforeSetParameters) run.OnBeforeSetParameters(run);
    RunReportSteps(run);
  });
}
