/*
 * Cuts an edit mask into its pattern and the optional fields after semicolons, and tells which
 * pattern characters stand for data.
 */
#include "ground/values/edit_mask_parts.h"

TEditMaskParts SplitEditMask(std::string_view editMask) {
  TEditMaskParts parts;
  parts.Mask = editMask;
  std::size_t end = std::string_view::npos;
  for (std::size_t i = 0; i < editMask.size(); ++i) {
    if (editMask[i] == '\\') {
      // Skips the escaped character, so "\;" does not end the mask.
      ++i;
    } else if (editMask[i] == ';') {
      end = i;
      break;
    }
  }
  if (end == std::string_view::npos) return parts;
  parts.Mask = editMask.substr(0, end);
  const std::string_view rest = editMask.substr(end + 1);
  if (!rest.empty()) parts.SaveLiterals = rest[0] != '0';
  const std::size_t second = rest.find(';');
  // A missing or empty field keeps the default from TEditMaskParts.
  if (second != std::string_view::npos && second + 1 < rest.size()) parts.Blank = rest[second + 1];
  return parts;
}

bool IsEditMaskDataChar(char c) {
  switch (c) {
    case 'A': case 'a': case 'L': case 'l': case 'C': case 'c': case '0': case '9': case '#':
      return true;
    default:
      return false;
  }
}
