#pragma once

#include <string>
#include <string_view>

// Replacing, filtering and padding characters.

// Replaces the first occurrence of oldText by newText again and again until
// none is left, so text produced by a replacement can be replaced in turn
// (collapsing runs: "a   b" with "  " -> " " gives "a b"). An empty oldText
// changes nothing. A newText that contains oldText would never finish and
// raises std::invalid_argument.
std::string Replace(std::string_view text, std::string_view oldText, std::string_view newText);

// Lower-cases the letters A to Z; every other character, an accented
// capital too, is kept (Latin1LowerCase of text_basics.h lowers those).
std::string LowerCase(std::string_view text);
// Removes every character of chars from text; returns the changed text.
std::string StripChars(std::string& text, std::string_view chars);
std::string StripCommas(std::string_view text);
// Each run of control characters (codes 0 to 31 and 127) becomes one space;
// the result is trimmed.
std::string BlankControlChars(std::string_view text);
// Doubles every "&" so that a caption shows it.
std::string EscapeAmpersand(std::string_view text);
// Every character but the space becomes "*".
std::string SecurewithStar(std::string_view text);

// count copies of ch; a negative count raises EAssertionFailed.
std::string Dup(char ch, int count);
// Pads with ch in front up to length; with truncate, a longer text is first
// cut to its first length characters.
std::string PadLeft(std::string_view text, int length, char ch, bool truncate);
// The same with the padding after the text.
std::string PadRight(std::string_view text, int length, char ch, bool truncate);
// A text of digits zero-padded, or cut to its last width digits, to exactly
// width characters ("123", 6 -> "000123"). Any other text is returned as is.
std::string PackZeroCodedStr(std::string_view text, int width);
// Non-empty and digits 0 to 9 only.
bool IsNumericStr(std::string_view text);
