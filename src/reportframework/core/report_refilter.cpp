/*
 * Keeps one process-wide refilter step; the getter returns a reference, so a later install shows
 * through it.
 */
#include "reportframework/core/report_refilter.h"

namespace {

TReportRefilterStep& Installed() {
  static TReportRefilterStep step;
  return step;
}

}  // namespace

void SetReportRefilterStep(TReportRefilterStep step) {
  Installed() = std::move(step);
}

const TReportRefilterStep& ReportRefilterStep() {
  return Installed();
}
