#pragma once

#include <string>
#include <vector>

// Validation messages are lines of "Property=Message". A property name that
// begins with "?" marks a warning the user may accept; "?Property@@Key" marks
// an optional warning the user may switch off for good under Key.

struct TValidationLine {
  std::string Name;   // the part before the first "="; empty for a line without one
  std::string Value;  // the part after it; the whole line when there is no "="
};

// The non-blank lines of Messages (split at CR, LF or CR LF).
std::vector<TValidationLine> ReadValidationLines(const std::string& Messages);

// The lines written back as "Name=Value" (or just the value for a line
// without a name), joined by CR LF.
std::string WriteValidationLines(const std::vector<TValidationLine>& Lines);

bool IsWarningName(const std::string& Name);
bool IsOptionalWarningName(const std::string& Name);

// The property a line's name refers to: without a leading "?" and anything
// from "@@" on.
std::string ValidationPropertyName(const std::string& Name);

// The values of the lines, trimmed, blank ones skipped, joined by CR LF.
std::string ValidationValuesAsText(const std::vector<TValidationLine>& Lines);
