#pragma once

#include <string>
#include <vector>

class TVNSQVRptMainCommonExec;

// Binds the report's parameters as a run does, over the select of its
// procedure.
void BindParameters(TVNSQVRptMainCommonExec& report);
// Binds them and gives "name=value" of each that is not null, in order.
std::vector<std::string> BoundParameters(TVNSQVRptMainCommonExec& report);
