/*
 * Formats a commit's procedure name and arguments as a select statement for the trace, and derives
 * the flag sent with a last-edit stamp.
 */
#include "taxrules/rules/taxbills/tax_bill_commit_texts.h"

#include <cstdio>

#include "foundation/services/logging/trace.h"

std::string TraceTextArg(const std::string& value) {
  return "'" + value + "'";
}

std::string TraceIntArg(long long value) {
  return std::to_string(value);
}

std::string TraceFloatArg(double value) {
  char text[64];
  // Writes six decimals, so 50 becomes 50.000000; snprintf stops at 63 characters.
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

void TraceCommitCall(const std::string& procedure, const std::vector<std::string>& arguments) {
  std::string line = "select * from " + procedure + "(";
  for (size_t i = 0; i < arguments.size(); ++i) line += (i == 0 ? "" : ", ") + arguments[i];
  Trace(line + ")");
}

std::string LastDateNullYN(TDateTime lastEdit) {
  return lastEdit == 0 ? "Y" : "N";
}
