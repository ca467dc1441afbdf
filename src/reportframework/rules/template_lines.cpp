/*
 * Turns the right-hand side of a template's property line into plain text. TemplateLineValue cuts
 * and trims the text, tries the strict decoder when it begins with a quote or "#", and otherwise,
 * or when decoding fails, only strips the quotes. The decoder works on a separate string, so a
 * half-decoded value never reaches the caller.
 */
#include "reportframework/rules/template_lines.h"

#include <fstream>

#include "foundation/services/files/file_errors.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

// A template string value: quoted parts ('' inside is one quote) and #nn
// character codes; false when the text is not one.
bool DecodeTemplateString(const std::string& text, std::string& value) {
  value.clear();
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\'') {
      bool closed = false;
      for (++at; at < text.size(); ++at) {
        if (text[at] != '\'') {
          value += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '\'') {
          value += '\'';
          ++at;
        } else {
          closed = true;
          break;
        }
      }
      if (!closed) return false;
      ++at;
    } else if (text[at] == '#') {
      size_t end = at + 1;
      int code = 0;
      while (end < text.size() && IsAsciiDigit(text[end]) && code <= 255) code = code * 10 + (text[end++] - '0');
      if (end == at + 1 || code > 255) return false;
      value += static_cast<char>(code);
      at = end;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string TemplateLineValue(const std::string& line) {
  const size_t equals = line.find('=');
  const std::string text = Trim(equals == std::string::npos ? std::string_view(line)
                                                            : std::string_view(line).substr(equals + 1));
  std::string value;
  // 'A' + 'B' fails at the blank after the first part, so the fallback returns A + B.
  if (!text.empty() && (text[0] == '\'' || text[0] == '#') && DecodeTemplateString(text, value)) return value;
  return Trim(Replace(text, "'", ""));
}
