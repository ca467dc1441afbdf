/*
 * Fills two parallel lists, emptied first, in which the caption and the key at the same index
 * belong together; a new type therefore needs both.
 */
#include "importexport/rules/importer/import_types.h"

#include <utility>

#include "ground/values/string_list.h"

void ImportTypes(TStringList& captions, TStringList& keys) {
  static constexpr std::pair<const char*, const char*> Types[] = {
      {"Standard ASCII Format", "10"}, {"QOR-DOS", "1"}, {"Mavrel Format", "6"}, {"Halvern County", "2"},
      {"Brenn County", "4"},           {"BS&A", "5"},    {"Partial Tax Roll", "3"},
  };
  captions.Clear();
  keys.Clear();
  for (const auto& [caption, key] : Types) {
    captions.Add(caption);
    keys.Add(key);
  }
}
