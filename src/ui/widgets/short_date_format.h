#pragma once

#include <string>

// The short date format the program starts from: the United States one,
// whatever the machine's locale.
inline constexpr const char* LocaleShortDateFormat = "M/d/yy";

// The format with a two-digit year widened to four digits ("M/d/yy" becomes
// "M/d/yyyy"); a format that already has "yyyy" comes back unchanged.
std::string ChangetoFourCharacterYear(const std::string& ShortDateFormat);

// The short date format in force from start-up on: "M/d/yyyy".
std::string StartupShortDateFormat();
