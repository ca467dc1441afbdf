#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

class TQvNameGetparcelnamesResultSet;

// The texts of the parcel screen's General page.

// The code and three blanks cut together to `codeWidth`, then the name: "01"
// gives "01   Township", a code as wide as `codeWidth` the name right after it.
std::string CodeThenName(const std::string& code, std::size_t codeWidth, const std::string& name);
// The start year; with an end year a hyphen and the end year's last two
// digits ("2005-10").
std::string LevyExemptionYears(int32_t startYear, int32_t endYear);
// The note's first 512 characters, each run of control characters one blank.
std::string NoteListText(const std::string& text);
// Empty for 0 and for the domains' integer NULL.
std::string NoteTaxYearText(int32_t taxYear);
// An alert note ("Y") whose auto-expire date is today or later; never one
// without a date.
bool NoteShownAsAlert(const std::string& alert, TDateTime autoExpireDate, TDateTime today);
// The flat-rate multiplier's text; empty when it is zero.
std::string MultiplierText(Currency multiplier);
// Acres in the format "#,###,##0.000".
std::string AcresText(Currency acres);

// The property address ("ADDR") of the name rows as the map search's parts:
// street address, city, and state and zip code joined by a blank. False
// when there is no such row or its city, state and zip code are all empty.
bool PropertyAddressMapParts(const TQvNameGetparcelnamesResultSet* nameRows, std::vector<std::string>& parts);
inline constexpr const char* IncompleteAddressMessage =
    "No property address or address is incomplete; a 'City and State' are required to use this feature";
