/*
 * Writes flags as fixed texts and reads them back by length: a single character is compared in
 * upper case, any other length as a whole word, so the empty text is false.
 */
#include "ground/values/qor_strings_flags.h"

#include "ground/values/text_basics.h"

std::string BooleanToStrYN(bool value) {
  return value ? "Y" : "N";
}

bool StrYNToBoolean(std::string_view text) {
  if (text.size() == 1) return AsciiUpper(text[0]) == 'Y';
  return SameText(text, "YES");
}

std::string BooleanToStr(bool value) {
  return value ? "TRUE" : "FALSE";
}

bool StrToBoolean(std::string_view text) {
  if (text.size() == 1) return AsciiUpper(text[0]) == 'T';
  return SameText(text, "TRUE");
}

bool StrIntToBoolean(std::string_view text) {
  if (text.size() == 1) {
    const char upper = AsciiUpper(text[0]);
    return upper == '1' || upper == 'T' || upper == 'Y';
  }
  return SameText(text, "TRUE") || SameText(text, "YES");
}
