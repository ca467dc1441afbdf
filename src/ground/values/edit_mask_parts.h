#pragma once

#include <string_view>

// An edit mask split at its first unescaped ";": the mask characters, then
// "1" or "0" (whether literals are part of the value) and the blank character.
struct TEditMaskParts {
  std::string_view Mask;
  bool SaveLiterals = true;
  char Blank = '_';
};
TEditMaskParts SplitEditMask(std::string_view editMask);

// A mask character that stands for a typed character: A a L l C c 0 9 #.
bool IsEditMaskDataChar(char c);
