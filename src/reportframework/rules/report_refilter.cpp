/*
 * Holds one filter step for the whole program; it stays empty until installed, and installing
 * again replaces it.
 */
#include "reportframework/rules/report_refilter.h"

namespace {

TReportRefilterStep& InstalledStep() {
  static TReportRefilterStep step;
  return step;
}

}  // namespace

void SetReportRefilterStep(TReportRefilterStep step) {
  InstalledStep() = std::move(step);
}

const TReportRefilterStep& ReportRefilterStep() {
  return InstalledStep();
}
