#pragma once

#include <string>
#include <vector>

#include "platform/report/page.h"

// Plain text laid out on letter pages in a fixed-width font, for printing
// through the report engine's devices: half-inch margins, lines longer than
// the page wraps, 66 lines a page. An empty text gives one empty page.
std::vector<report::Page> PlainTextPages(const std::string& text);
