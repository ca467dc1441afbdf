/*
 * Works on single bytes throughout: a letter's other case is again one byte, so changing case
 * never alters a text's length, and SameText can compare capital forms position by position.
 */
#include "ground/values/text_basics.h"

#include <cctype>

#include <algorithm>

std::string Trim(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlankOrControl(text[first])) ++first;
  while (last > first && IsBlankOrControl(text[last - 1])) --last;
  return std::string(text.substr(first, last - first));
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), Latin1Upper);
  return result;
}

std::string Latin1LowerCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), Latin1Lower);
  return result;
}

bool SameText(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a holds.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Latin1Upper(x) == Latin1Upper(y); });
}

std::string StripEnclosingQuotes(std::string_view text) {
  // A lone quote is too short to be a pair and stays; only the outer pair goes, so ''x'' becomes
  // 'x'.
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  return std::string(text);
}

std::string PhoneOrBlank(const std::string& shown) {
  for (const char c : shown)
    if (std::isalnum(static_cast<unsigned char>(c))) return shown;
  return "";
}
