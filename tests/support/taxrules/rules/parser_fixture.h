/*
 * Finds the parser ini file in the source tree and converts between TStringList and std::vector,
 * so that a test can build a list in one call and compare its lines as one value.
 */
#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"

// The small parser ini file of these tests.
inline std::string ParserFixtureFile() {
  return std::string(TAX_SOURCE_DIR) + "/tests/support/taxrules/rules/nameaddr_fixture.ini";
}

inline std::vector<std::string> LinesOf(const TStringList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

inline TStringList ListOf(const std::vector<std::string>& lines) {
  TStringList list;
  for (const std::string& line : lines) list.Add(line);
  return list;
}
