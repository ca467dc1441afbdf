/*
 * Holds one filter dialog callback in a function-local static, built empty on the first call.
 */
#include "reports/rules/criteria/vns_parcel_criteria.h"

namespace vns_parcel {

std::function<bool(const TVNSTaxReportInputOptions&, TVNSTaxReportOutputOptions&)>& FilterDialog() {
  static std::function<bool(const TVNSTaxReportInputOptions&, TVNSTaxReportOutputOptions&)> dialog;
  return dialog;
}

}  // namespace vns_parcel
