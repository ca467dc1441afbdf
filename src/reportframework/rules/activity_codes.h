#pragma once

#include <string>
#include <vector>

// One kind of activity the report filters offer: its caption in the list,
// its code, its sources joined by "&" (the first is its primary source) and
// its caption in the readable description of a filter.
struct TActivityRow {
  const char* Caption;
  const char* Code;
  const char* Sources;
  const char* Readable;
};

// The activities in list order.
const std::vector<TActivityRow>& ActivityRows();
// The row of a code (surrounding blanks ignored); null for a code that is
// not one.
const TActivityRow* ActivityRowOfCode(const std::string& code);

// The readable name of each activity code ("SPLITS" is "Split Date"); empty
// for a code that is not one.
std::string ActivityCodeName(const std::string& code);
// The names of the comma-separated codes, in their order, joined by ",";
// unknown codes are dropped; empty for a blank text.
std::string ActivityCodesToEnglish(const std::string& codes);
