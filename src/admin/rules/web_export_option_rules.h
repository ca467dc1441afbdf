#pragma once

#include <string>

// The checks and stored forms of the web export page.

inline constexpr char SDistrictIndexRefusal[] = "District index must be blank or between 1 and 10.";

// Blank, or a whole number from 1 to 10.
bool DistrictIndexAllowed(const std::string& text);
// 0 when the pseudo district is off; else the index typed, or -2 when none
// (or no number) is typed.
int DistrictIndexToStore(bool checked, const std::string& text);
// "/" followed by "S/", "W/" and "V/" for each season chosen.
std::string PeriodsToExportText(bool summer, bool winter, bool v);
// "(last: <text> )"; empty when text is.
std::string LastRunCaption(const std::string& text);
