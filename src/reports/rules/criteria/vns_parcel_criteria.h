#pragma once

#include <functional>

#include "reportframework/rules/tax_report_filter_options.h"

namespace vns_parcel {

// The tax-system reports filter dialog's entry point, installed by the
// windows' layer; answers whether OK closed it. Empty until installed.
std::function<bool(const TVNSTaxReportInputOptions&, TVNSTaxReportOutputOptions&)>& FilterDialog();

}  // namespace vns_parcel
