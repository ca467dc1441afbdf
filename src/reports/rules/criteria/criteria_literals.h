#pragma once

#include <string>

#include "ground/values/tdatetime.h"

// Typed texts of the filter dialogs as SQL literals of their domains. Each
// raises EReportCriteriaError naming the box when the text is not one.

// The date typed into the box; 0 for a blank text.
TDateTime TypedCriteriaDate(const std::string& typed, const std::string& box);
// The date typed; 0 when blank or not a date.
TDateTime TypedCriteriaDateOrZero(const std::string& typed);
// The date typed into the box as a date literal.
std::string DateLiteral(const std::string& typed, const std::string& box);
// A whole number as an integer literal.
std::string WholeNumber(const std::string& text, const std::string& box);
// A number (decimals allowed) as a number literal.
std::string DecimalNumber(const std::string& text, const std::string& box);
