#pragma once

#include <string>
#include <string_view>

// Small text primitives that the string utilities and the string list share.
// Case rules touch the letters A to Z only, whatever the machine's locale.

// Removes leading and trailing blanks and control characters (codes 0 to 32).
std::string Trim(std::string_view text);
// Upper-cases the letters a to z; other characters are kept.
std::string UpperCase(std::string_view text);
// Equal when the texts differ at most in the case of the letters A to Z.
bool SameText(std::string_view a, std::string_view b);
// The text inside one pair of matching single or double quotes that encloses
// it; any other text as it is.
std::string StripEnclosingQuotes(std::string_view text);

// Code 0 to 32: a blank or a control character.
inline bool IsBlankOrControl(char ch) {
  return static_cast<unsigned char>(ch) <= 32;
}
inline bool IsAsciiDigit(char ch) {
  return ch >= '0' && ch <= '9';
}
inline char AsciiUpper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}
inline char AsciiLower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}
