/*
 * Lays a value into an edit mask from left to right: literals are copied, case marks act on the
 * letters after them, and each data position takes the next character of the value.
 */
#include "taxrules/sysoptions/mask_text.h"

#include <cctype>

#include "foundation/values/edit_mask_parts.h"


std::string FormatMaskText(std::string_view editMask, std::string_view value) {
  const TEditMaskParts parts = SplitEditMask(editMask);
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
    if (m == '\\' || !IsEditMaskDataChar(m)) {
      const char literal = m == '\\' && i + 1 < mask.size() ? mask[++i] : m;
      result += literal;
      // A value saved with its literals has one at this place as well; it is passed over, whatever
      // it is, or it would fill the next data position.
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
      // A value that is too short leaves blanks, so the literals after it keep their places.
      result += parts.Blank;
    }
  }
  return result;
}
