#pragma once

#include <string>
#include <string_view>

// Small text primitives that the string utilities and the string list share.
// Text is ISO-8859-1. Case rules touch its letters whatever the machine's
// locale: a to z and \xE0 to \xFE (but the division sign \xF7) are the small
// forms of A to Z and \xC0 to \xDE (but the multiplication sign \xD7); sharp s
// (\xDF) and y with diaeresis (\xFF) have no single-byte capital and stay.

// Removes leading and trailing blanks and control characters (codes 0 to 32).
std::string Trim(std::string_view text);
// Upper-cases the small letters; other characters are kept.
std::string UpperCase(std::string_view text);
// Lower-cases the capital letters, accented ones too; other characters are
// kept. (LowerCase of qor_strings_chars.h touches A to Z only.)
std::string Latin1LowerCase(std::string_view text);
// Equal when the texts differ at most in the case of their letters.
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
// ASCII only, for keywords, flags and other texts of the machine.
inline char AsciiUpper(char ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}
inline char AsciiLower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}
// The case of a letter of the program's text; any other character as it is.
inline char Latin1Upper(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  const bool small = (code >= 'a' && code <= 'z') || (code >= 0xE0 && code <= 0xFE && code != 0xF7);
  return small ? static_cast<char>(code - 0x20) : ch;
}
inline char Latin1Lower(char ch) {
  const auto code = static_cast<unsigned char>(ch);
  const bool capital = (code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDE && code != 0xD7);
  return capital ? static_cast<char>(code + 0x20) : ch;
}
// A truth value as the database's flags spell it: "Y" or "N".
inline std::string YesNoFlag(bool value) {
  return value ? "Y" : "N";
}

// A phone or fax number as a masked box shows it: empty when it holds no
// digit or letter ("()-", "(   )   -    "), else as shown.
std::string PhoneOrBlank(const std::string& shown);
