/*
 * Searches the text items of a page and returns their indexes in ascending order, each once
 * however many hits it holds. Unless case matters, both sides are converted to upper case first.
 * An empty search text finds nothing.
 */
#include "platform/report/text_search.h"

#include "ground/values/text_basics.h"
#include "platform/report/display_format.h"

namespace report {

namespace {

bool IsSearchWordChar(unsigned char c) {
  // Bytes from 0xC0 up cover the accented letters of ISO-8859-1, whatever the locale says.
  return std::isalnum(c) || c == '_' || c >= 0xC0;
}

bool ItemHolds(const std::string& haystack, const std::string& needle, bool wholeWord) {
  // A rejected hit does not end the search: for whole word cat, "concat cat" fails at 3 and
  // matches at 7.
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) {
    if (!wholeWord) return true;
    bool startOk = at == 0 || !IsSearchWordChar(static_cast<unsigned char>(haystack[at - 1]));
    size_t end = at + needle.size();
    bool endOk = end >= haystack.size() || !IsSearchWordChar(static_cast<unsigned char>(haystack[end]));
    if (startOk && endOk) return true;
  }
  return false;
}

}  // namespace

std::vector<size_t> FindInPage(const Page& page, const TextSearch& search) {
  std::vector<size_t> found;
  if (search.text.empty()) return found;
  std::string needle = search.caseSensitive ? search.text : UpperCase(search.text);
  for (size_t i = 0; i < page.items.size(); ++i) {
    const DrawItem& item = page.items[i];
    if (item.kind != ItemKind::Text) continue;
    std::string haystack = search.caseSensitive ? item.text : UpperCase(item.text);
    if (ItemHolds(haystack, needle, search.wholeWord)) found.push_back(i);
  }
  return found;
}

}  // namespace report
