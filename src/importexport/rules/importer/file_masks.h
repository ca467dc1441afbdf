#pragma once

#include <string>

class TStringList;

// True when the file name matches the mask (* any run, ? any one character),
// without regard to case: delivered files come named either way.
bool MatchesFileMask(const std::string& mask, const std::string& fileName);
// The value of the first mask=value entry whose mask matches the text; empty
// when none does.
void WildcardMap(const TStringList& map, const std::string& text, std::string& value);
