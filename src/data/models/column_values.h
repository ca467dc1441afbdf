#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"

// Helpers of the generated row classes.

// The first `width` characters of value.
inline std::string CutText(const std::string& value, int width) {
  return value.size() > static_cast<std::size_t>(width) ? value.substr(0, width) : value;
}

// Whether kept equals the first `width` characters of value.
inline bool SameCutText(const std::string& kept, const std::string& value, int width) {
  return kept.compare(0, std::string::npos, value, 0, static_cast<std::size_t>(width)) == 0;
}

// The storage's current database user, empty when no storage is installed.
std::string DefaultCurrentUser();
// The workstation's current date and time (through the storage when one is
// installed, so that tests can fix the clock).
TDateTime DefaultNow();

// Appends every line of `lines`, with its object, to `messages`.
void AppendMessageLines(TStringList& messages, const TStringList& lines);
