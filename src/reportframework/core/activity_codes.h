#pragma once

#include <string>

// The readable name of each activity code ("SPLITS" is "Split Date"); empty
// for a code that is not one.
std::string ActivityCodeName(const std::string& code);
// The names of the comma-separated codes, in their order, joined by ",";
// unknown codes are dropped; empty for a blank text.
std::string ActivityCodesToEnglish(const std::string& codes);
