#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"

// The lines of a string list as a vector, for comparing in tests.
inline std::vector<std::string> LinesOf(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}
