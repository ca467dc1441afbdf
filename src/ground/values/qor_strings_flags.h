#pragma once

#include <string>
#include <string_view>

// Yes/no flags as they are stored in tables and option files. The readers do
// not trim: " Y" is false.

// "Y" or "N".
std::string BooleanToStrYN(bool value);
// One character: "Y" in either case. Longer: "YES" in any case.
bool StrYNToBoolean(std::string_view text);
// "TRUE" or "FALSE".
std::string BooleanToStr(bool value);
// One character: "T" in either case. Longer: "TRUE" in any case.
bool StrToBoolean(std::string_view text);
// One character: "1", "T" or "Y" in either case. Longer: "TRUE" or "YES" in any case.
bool StrIntToBoolean(std::string_view text);
