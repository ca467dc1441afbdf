#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the file, option and log units. They work on
// single-byte ISO-8859-1 text and never depend on the machine's locale.
namespace foundation_text {

// Splits Text into items at any character of Delimiters. Characters of codes
// 1 to 32 before an item and after a delimiter are skipped; an item in double
// quotes may hold delimiters (a doubled quote inside stands for one); a
// trailing delimiter adds no empty item.
std::vector<std::string> Split(std::string_view text, std::string_view delimiters);

// Joins the items with Separator; an item is preceded by Separator only when
// the result built so far is not empty.
std::string Join(const std::vector<std::string>& items, std::string_view separator);

// Case mapping of ISO-8859-1 letters (a-z and the accented letters).
std::string LowerCase(std::string_view text);
std::string UpperCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);

// Removes characters of codes 0 to 32 at both ends.
std::string Trim(std::string_view text);

// Every occurrence of From replaced by To.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string ReplaceChar(std::string_view text, char from, char to);

// printf-style formatting into a std::string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace foundation_text
