/*
 * Each helper lets the ini object fill a fresh TStringList and passes it through LinesOf, so a
 * test can compare section names, keys or key=value lines, order included, in one expectation.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/services/options/custom_ini_file.h"
#include "support/foundation/services/list_lines.h"

// The lists of an option file as vectors, for comparing in tests.

inline std::vector<std::string> SectionsOf(TCustomIniFile& ini) {
  TStringList list;
  ini.ReadSections(list);
  return LinesOf(list);
}

inline std::vector<std::string> KeysOf(TCustomIniFile& ini, const std::string& section) {
  TStringList list;
  ini.ReadSection(section, list);
  return LinesOf(list);
}

inline std::vector<std::string> ValuesOf(TCustomIniFile& ini, const std::string& section) {
  TStringList list;
  ini.ReadSectionValues(section, list);
  return LinesOf(list);
}
