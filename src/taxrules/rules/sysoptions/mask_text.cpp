/*
 * Lays a value into an edit mask and, separately, tests whether a value could belong to one. Both
 * functions get the mask parts from SplitEditMask and walk the mask characters themselves, so a
 * change to the mask syntax has to be made in both.
 */
#include "taxrules/rules/sysoptions/mask_text.h"

#include "ground/values/edit_mask_parts.h"
#include "ground/values/text_basics.h"

std::string FormatMaskText(std::string_view editMask, std::string_view value) {
  const TEditMaskParts parts = SplitEditMask(editMask);
  std::string result;
  std::size_t next = 0;
  int letterCase = 0;  // 1 upper, -1 lower
  const std::string_view mask = parts.Mask;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char m = mask[i];
    // Tested before the single characters, or "<>" would switch to lower and then to upper case
    // instead of neither.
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
      if (parts.SaveLiterals && next < value.size()) ++next;
      continue;
    }
    if (next < value.size()) {
      // The character is not checked against the kind of its mask position, and value characters
      // left over after the mask ends are dropped.
      const char c = value[next++];
      result += letterCase > 0 ? Latin1Upper(c) : letterCase < 0 ? Latin1Lower(c) : c;
    } else {
      result += parts.Blank;
    }
  }
  return result;
}

bool HoldsMaskData(std::string_view editMask, std::string_view value) {
  const TEditMaskParts parts = SplitEditMask(editMask);
  const std::string_view mask = parts.Mask;
  std::string literals;
  bool digits = false, letters = false, signs = false, anything = false;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    const char m = mask[i];
    if (m == '\\') {
      if (i + 1 < mask.size()) literals += mask[++i];
    } else if (m == '0' || m == '9' || m == '#') {
      digits = true;
      signs = signs || m == '#';
    } else if (m == 'L' || m == 'l') {
      letters = true;
    } else if (m == 'A' || m == 'a') {
      digits = letters = true;
    } else if (m == 'C' || m == 'c') {
      anything = true;
    } else if (m != '<' && m != '>') {
      literals += m;
    }
  }
  bool data = false;
  for (const char c : value) {
    if (c == ' ' || c == parts.Blank || literals.find(c) != std::string::npos) continue;
    // A letter is a character whose Latin-1 cases differ, which covers accented letters as well.
    const bool taken = anything || (digits && IsAsciiDigit(c)) || (letters && Latin1Upper(c) != Latin1Lower(c)) ||
                       (signs && (c == '+' || c == '-'));
    if (!taken) return false;
    data = true;
  }
  return data;
}
