#pragma once

#include <string>
#include <string_view>

// An edit mask: the mask characters, then optionally ";" and "1" or "0"
// (whether literals are part of the value) and ";" and the blank character.
//   ">" upper case from here, "<" lower case, "<>" neither
//   "A"/"a" letter or digit, "L"/"l" letter, "C"/"c" any character,
//   "0" digit, "9" digit, "#" digit or sign (upper case required, lower optional)
//   "\" the next character is a literal; anything else is a literal.
// FormatMaskText places the value's characters into the mask: with literals
// kept, the value is aligned with the mask and its characters at literal
// positions are replaced by the literal; without, the value fills only the
// data positions. Missing characters show as the blank character.
std::string FormatMaskText(std::string_view editMask, std::string_view value);

// Whether a value can be one typed under the mask: it holds at least one
// character that is neither a blank (a space or the mask's blank character)
// nor one of the mask's literals (its separators), and each such character is taken by some data position of the
// mask (a digit by 0 9 #, a letter by L l A a, either by A a, anything by
// C c; a sign by #). Positions and counts are not compared.
bool HoldsMaskData(std::string_view editMask, std::string_view value);
