#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"

class TVNSQVReport;

// The dispatch's filter step, which a re-filter from the preview runs
// again: the report, its criteria (filled by the dialog), whether a dialog
// may show, whether the TIFA dialog follows, the option words and a key
// list (none on a re-filter). True when the report is to run; false when the
// clerk cancelled. The dispatch installs it; until then a re-filter does
// not go on.
using TReportRefilterStep = std::function<bool(TVNSQVReport& report, TStringList& criteria, bool showDialog,
                                               bool showTIFA, const std::string& options, const TStringList* keyList)>;

void SetReportRefilterStep(TReportRefilterStep step);
const TReportRefilterStep& ReportRefilterStep();
