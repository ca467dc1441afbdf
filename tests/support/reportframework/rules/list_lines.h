#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"

// The lines of a list, for comparing with a vector in one expectation.
inline std::vector<std::string> Lines(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}
