#pragma once

#include <string>
#include <string_view>

#include "ground/values/tdatetime.h"
#include "platform/report/value.h"

namespace report {

// Display formats in the picture syntax, with United States conventions
// whatever the machine's locale.
//
// Numbers: up to three sections "positive;negative;zero"; "0" is a digit,
// "#" an optional digit, "," groups thousands, "." is the decimal point and
// quoted text is literal. A negative section prints the absolute value.
// Money rounds half to even from its exact value, as money texts do.
std::string FormatNumber(const Value& number, std::string_view pattern);

// Dates: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss am/pm; an "m"
// right after an hour means minutes.
std::string FormatDateTime(TDateTime value, std::string_view pattern);

// Any value; an empty pattern takes the type's default (Money "0.00", Date
// "mm/dd/yyyy"). Null prints empty.
std::string FormatValue(const Value& value, std::string_view pattern = {});

// ISO-8859-1 text as UTF-8 (for files and screens that want it).
std::string Latin1ToUtf8(std::string_view text);

// The text switches of a data field.
struct TextSwitches {
  bool upperCase = false;
  bool lowerCase = false;
  bool switchToUnderscore = false;
  bool switchNAtoBlank = false;
  bool switchDateOld = false;
  bool switchDateDao = false;
};

// Applies the switches to the text a field shows, in this order: upper case,
// lower case, "N/A" to blank, zero to underscores (`tag` of them, 30 when
// `tag` is 0 or less), the date 12/30/1899 (or no date) to blank, the null
// date 01/01/0100 to blank.
std::string ApplyTextSwitches(std::string text, const TextSwitches& switches, int tag);

// A check box is checked by "T", "TRUE" or "Y" in any case.
bool IsCheckedText(std::string_view text);

}  // namespace report
