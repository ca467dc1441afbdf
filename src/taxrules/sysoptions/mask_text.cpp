#include "taxrules/sysoptions/mask_text.h"

#include <cctype>

namespace {

bool IsMaskDataChar(char c) {
  switch (c) {
    case 'A': case 'a': case 'L': case 'l': case 'C': case 'c': case '0': case '9': case '#':
      return true;
    default:
      return false;
  }
}

struct TMaskParts {
  std::string_view Mask;
  bool SaveLiterals = true;
  char Blank = '_';
};

// The mask ends at the first unescaped ";" followed by the two fields.
TMaskParts SplitEditMask(std::string_view editMask) {
  TMaskParts parts;
  parts.Mask = editMask;
  std::size_t end = std::string_view::npos;
  for (std::size_t i = 0; i < editMask.size(); ++i) {
    if (editMask[i] == '\\') {
      ++i;
    } else if (editMask[i] == ';') {
      end = i;
      break;
    }
  }
  if (end == std::string_view::npos) return parts;
  parts.Mask = editMask.substr(0, end);
  std::string_view rest = editMask.substr(end + 1);
  if (!rest.empty()) parts.SaveLiterals = rest[0] != '0';
  const std::size_t second = rest.find(';');
  if (second != std::string_view::npos && second + 1 < rest.size()) parts.Blank = rest[second + 1];
  return parts;
}

}  // namespace

std::string FormatMaskText(std::string_view editMask, std::string_view value) {
  const TMaskParts parts = SplitEditMask(editMask);
  std::string result;
  std::size_t next = 0;
  int letterCase = 0;  // 1 upper, -1 lower
  const std::string_view mask = parts.Mask;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char m = mask[i];
    if (m == '<' && i + 1 < mask.size() && mask[i + 1] == '>') {
      letterCase = 0;
      ++i;
      continue;
    }
    if (m == '>' || m == '<') {
      letterCase = m == '>' ? 1 : -1;
      continue;
    }
    if (m == '\\' || !IsMaskDataChar(m)) {
      const char literal = m == '\\' && i + 1 < mask.size() ? mask[++i] : m;
      result += literal;
      if (parts.SaveLiterals && next < value.size()) ++next;
      continue;
    }
    if (next < value.size()) {
      char c = value[next++];
      const auto byte = static_cast<unsigned char>(c);
      if (letterCase > 0) c = static_cast<char>(std::toupper(byte));
      if (letterCase < 0) c = static_cast<char>(std::tolower(byte));
      result += c;
    } else {
      result += parts.Blank;
    }
  }
  return result;
}
