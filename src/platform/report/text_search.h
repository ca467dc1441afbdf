#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/report/page.h"

namespace report {

struct TextMatch {
  size_t page = 0;  // index into the pages searched
  size_t item = 0;
};

struct TextSearch {
  std::string text;  // ISO-8859-1
  bool caseSensitive = false;
  bool wholeWord = false;
};

// The text items of a page that hold the text, in page order; a match never
// spans two items.
std::vector<size_t> FindInPage(const Page& page, const TextSearch& search);

}  // namespace report
