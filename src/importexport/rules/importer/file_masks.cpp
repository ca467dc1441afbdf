/*
 * Matches names against shell masks with fnmatch and scans a mask=value list in order, so a
 * specific mask must stand before a wider one.
 */
#include "importexport/rules/importer/file_masks.h"

#include <fnmatch.h>

#include "ground/values/string_list.h"

bool MatchesFileMask(const std::string& mask, const std::string& fileName) {
  return fnmatch(mask.c_str(), fileName.c_str(), FNM_CASEFOLD) == 0;
}

void WildcardMap(const TStringList& map, const std::string& text, std::string& value) {
  for (int i = 0; i < map.Count(); ++i) {
    if (MatchesFileMask(map.Names(i), text)) {
      value = map.ValueFromIndex(i);
      return;
    }
  }
  value.clear();
}
