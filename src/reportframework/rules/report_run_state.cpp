/*
 * Hands out one run state shared by all callers, created on first use.
 */
#include "reportframework/rules/report_run_state.h"

TReportRunState& ReportRunState() {
  static TReportRunState state;
  return state;
}
