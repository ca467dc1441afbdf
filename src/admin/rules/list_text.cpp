/*
 * Turns a comma-separated list into a sorted one without repeats: "b, a,B" becomes "a, b".
 */
#include "admin/rules/list_text.h"

#include <algorithm>
#include <vector>

#include "ground/values/text_basics.h"

std::string ListText(const std::string& items) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= items.size()) {
    std::size_t comma = items.find(',', start);
    if (comma == std::string::npos) comma = items.size();
    std::string item = items.substr(start, comma - start);
    // For an item of blanks alone the search gives npos, which erases it all, and the item is then
    // dropped.
    item.erase(0, item.find_first_not_of(' '));
    if (!item.empty()) parts.push_back(item);
    start = comma + 1;
  }
  // std::unique removes only neighbours, so the sort must come first; being stable, it leaves the
  // first spelling in front, and that one is kept.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); });
  parts.erase(std::unique(parts.begin(), parts.end(),
                          [](const std::string& a, const std::string& b) { return SameText(a, b); }),
              parts.end());
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}
