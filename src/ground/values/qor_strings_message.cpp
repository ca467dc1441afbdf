/*
 * Fills numbered inserts in one pass from left to right. An argument goes straight to the result
 * and is not scanned again, so a "%2" inside it stays as it is.
 */
#include "ground/values/qor_strings_message.h"

#include "ground/values/text_basics.h"

std::string FormatStringMessage(std::string_view pattern, const std::vector<std::string>& args) {
  std::string result;
  result.reserve(pattern.size());
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      result += pattern[i++];
      continue;
    }
    if (pattern[i + 1] == '%') {
      result += '%';
      i += 2;
      continue;
    }
    size_t end = i + 1;
    int number = 0;
    // Stops after two digits: "%123" is insert 12 followed by a "3".
    while (end < pattern.size() && end < i + 3 && IsAsciiDigit(pattern[end]))
      number = number * 10 + (pattern[end++] - '0');
    if (number >= 1 && static_cast<size_t>(number) <= args.size()) {
      result += args[static_cast<size_t>(number - 1)];
      i = end;
    } else {
      // Writes only the "%"; the digits after it follow as ordinary characters in the next rounds.
      result += pattern[i++];
    }
  }
  return result;
}
