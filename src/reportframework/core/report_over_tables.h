#pragma once

#include <string>
#include <vector>

#include "reportframework/form_prints.h"

// Runs a template over tables a screen filled, each bound to the report data
// module's pipeline of that component name (shown), with the parcels
// pipeline empty and hidden: mode "VIEW" previews it, any other word opens
// the template editor over the rows. An unknown pipeline name raises.
void RunTemplateOverTables(const std::string& templatePath, const std::string& mode,
                           const std::vector<TReportTableData>& tables);
