#pragma once

#include <string>
#include <vector>

#include "reportframework/rules/form_prints.h"

// Runs a template over tables a screen filled, each bound to the report data
// module's pipeline of that component name (shown), or to a new pipeline of
// that name, with the parcels pipeline empty and hidden: mode "VIEW"
// previews it, any other word opens the template editor over the rows.
void RunTemplateOverTables(const std::string& templatePath, const std::string& mode,
                           const std::vector<TReportTableData>& tables);
