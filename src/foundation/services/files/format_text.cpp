/*
 * Formats in two passes: the first only measures, the second prints into a string of that size. A
 * zero or negative length gives an empty string.
 */
#include "foundation/services/files/format_text.h"

#include <cstdio>

namespace foundation_text {

std::string FormatTextV(const char* format, va_list args) {
  va_list copy;
  // Measuring uses up a va_list, so it gets a copy and args stays fresh for printing.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string result;
  if (length > 0) {
    result.resize(static_cast<size_t>(length));
    std::vsnprintf(result.data(), result.size() + 1, format, args);
  }
  return result;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string result = FormatTextV(format, args);
  va_end(args);
  return result;
}

}  // namespace foundation_text
