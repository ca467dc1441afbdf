/*
 * Provides the text helpers of foundation_text, working byte by byte on their input and returning
 * new strings. Case mapping rests on two character functions that shift a letter by 0x20, and
 * SameText() compares through the same mapping as LowerCase().
 */
#include "foundation/files/text_helpers.h"

#include <cstdarg>
#include <cstdio>

namespace foundation_text {

namespace {

bool IsBlankOrControl(char c) {
  const auto code = static_cast<unsigned char>(c);
  // Code 0 is not skipped here, whereas Trim() removes it too.
  return code >= 1 && code <= 32;
}

char LowerChar(char c) {
  const auto code = static_cast<unsigned char>(c);
  // The capitals 0xC0 to 0xDE lie 0x20 below their small letters, so 0xC9 becomes 0xE9. 0xD7 is
  // the multiplication sign and stays.
  if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7)) {
    return static_cast<char>(code + 0x20);
  }
  return c;
}

char UpperChar(char c) {
  const auto code = static_cast<unsigned char>(c);
  // 0xF7 is the division sign. 0xDF and 0xFF have no capital in ISO-8859-1 and stay outside the
  // range.
  if ((code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7)) {
    return static_cast<char>(code - 0x20);
  }
  return c;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, std::string_view delimiters) {
  std::vector<std::string> items;
  size_t pos = 0;
  const size_t size = text.size();
  while (pos < size && IsBlankOrControl(text[pos])) ++pos;
  // With "," as delimiter, the text a, "b,c",d gives the items a, then b,c, then d. Blanks before
  // a delimiter stay in an unquoted item, so "a ,b" gives "a " and "b". A delimiter where an item
  // should start gives an empty item.
  while (pos < size) {
    std::string item;
    if (text[pos] == '"') {
      ++pos;
      while (pos < size) {
        if (text[pos] == '"') {
          if (pos + 1 < size && text[pos + 1] == '"') {
            item += '"';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        item += text[pos++];
      }
    } else {
      while (pos < size && delimiters.find(text[pos]) == std::string_view::npos) item += text[pos++];
    }
    items.push_back(std::move(item));
    while (pos < size && IsBlankOrControl(text[pos])) ++pos;
    if (pos < size && delimiters.find(text[pos]) != std::string_view::npos) {
      ++pos;
      while (pos < size && IsBlankOrControl(text[pos])) ++pos;
    }
  }
  return items;
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
  std::string result;
  for (const auto& item : items) {
    // Leading empty items leave no trace: "", "a" joins to "a", while "a", "", "b" with "," joins
    // to "a,,b".
    if (!result.empty()) result += separator;
    result += item;
  }
  return result;
}

std::string LowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerChar(c);
  return result;
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperChar(c);
  return result;
}

bool SameText(std::string_view a, std::string_view b) {
  // The mapping keeps one byte per character, so texts of different length cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerChar(a[i]) != LowerChar(b[i])) return false;
  }
  return true;
}

std::string Trim(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) --last;
  return std::string(text.substr(first, last - first));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  // An empty search text would be found at every position without moving on, and the loop would
  // not end.
  if (from.empty()) return std::string(text);
  std::string result;
  size_t pos = 0;
  while (true) {
    const size_t found = text.find(from, pos);
    if (found == std::string_view::npos) break;
    result.append(text.substr(pos, found - pos));
    result.append(to);
    // The search goes on behind the match in the source, so inserted text is not searched again:
    // replacing "aa" by "a" in "aaa" gives "aa".
    pos = found + from.size();
  }
  result.append(text.substr(pos));
  return result;
}

std::string ReplaceChar(std::string_view text, char from, char to) {
  std::string result(text);
  for (char& c : result) {
    if (c == from) c = to;
  }
  return result;
}

std::string FormatText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // Measuring uses up an argument list, so it works on a copy and args remains for the real
  // formatting.
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string result;
  if (length > 0) {
    result.resize(static_cast<size_t>(length));
    // The extra byte is for the terminator, which lands on the string's own closing null.
    std::vsnprintf(result.data(), result.size() + 1, format, args);
  }
  va_end(args);
  return result;
}

}  // namespace foundation_text
