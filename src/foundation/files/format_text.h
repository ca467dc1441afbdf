#pragma once

#include <string>

namespace foundation_text {

// printf-style formatting into a std::string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace foundation_text
