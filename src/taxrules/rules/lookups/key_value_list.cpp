/*
 * Texts and keys sit in two parallel vectors, with the selection as an index into them: the first
 * matching key, or -1 for none.
 */
#include "taxrules/rules/lookups/key_value_list.h"

#include <algorithm>

void TKeyValueList::SelectKey(const std::string& key) {
  const auto found = std::find(FKeys.begin(), FKeys.end(), key);
  FSelected = found == FKeys.end() ? -1 : static_cast<int>(found - FKeys.begin());
}

void TKeyValueList::Clear() {
  FTexts.clear();
  FKeys.clear();
  FSelected = -1;
  ++FRebuilds;
}

void TKeyValueList::AddKeyValue(const std::string& text, const std::string& key) {
  FTexts.push_back(text);
  FKeys.push_back(key);
}
