#pragma once

#include <string>

#include "ground/values/text_basics.h"

// Appends a part of a readable filter description on a line of its own
// (carriage return and line feed); a blank part adds nothing.
inline void AddEnglishLine(std::string& text, const std::string& part) {
  if (Trim(part).empty()) return;
  if (!text.empty()) text += "\r\n";
  text += part;
}
