#pragma once

#include <string>
#include <vector>

#include "ground/values/tdatetime.h"

class TQVTaxBill;

// One argument of a commit's trace line: texts quoted, numbers as printf's
// %d and %f write them.
std::string TraceTextArg(const std::string& value);
std::string TraceIntArg(long long value);
std::string TraceFloatArg(double value);

// "select * from <procedure>(<arguments>)", written to the trace.
void TraceCommitCall(const std::string& procedure, const std::vector<std::string>& arguments);

// "Y" when the bill was never edited (no stamp), else "N".
std::string LastDateNullYN(TDateTime lastEdit);
