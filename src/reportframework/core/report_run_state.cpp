/*
 * Holds the one report run state, created on first use and shared by its callers.
 */
#include "reportframework/core/report_run_state.h"

TReportRunState& ReportRunState() {
  static TReportRunState state;
  return state;
}
