#pragma once

#include <string>

// Finds update programs named "<program>-<build number>.exe" in a folder. It
// only finds them: starting one is the caller's decision.

// The full name of the newest update program for the program in Folder, or
// empty text. Of equal versions the first name in sorted order wins.
std::string HighestLocalUpdateAvailable(const std::string& programBaseName, const std::string& folder);

// That update program when its build number is higher than the program file's
// own; otherwise empty text.
std::string LatestUpdateAvailable(const std::string& programFileName, const std::string& updatesFolder);
