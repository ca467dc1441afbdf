#pragma once

#include <string>
#include <string_view>

#include "ground/values/tdatetime.h"

// Date and time texts in United States conventions, whatever the machine's
// locale: month/day/year with "/" and a 12-hour clock.

// The regional short date format in force from start-up (its year already
// widened to four digits).
inline constexpr std::string_view RegionalShortDateFormat = "M/d/yyyy";

// The year of today's date on the machine's clock.
int CurrentYear();

// A short date format with every part that is exactly "M" widened to "MM" and
// every part that is exactly "d" widened to "dd", the parts being the pieces
// between separators ("M/d/yyyy" gives "MM/dd/yyyy").
std::string WidenShortDateFormat(std::string_view format, char separator = '/');

// The program's short date format: the regional one widened ("MM/dd/yyyy").
std::string QorShortDateFormat();

// The time of day in the long time format "h:mm:ss AM" ("3:04:05 PM").
std::string FormatLongTime(TDateTime value);

// The short date, a space and the long time; the time is left out when it is
// exactly midnight. 0 gives "12/30/1899".
std::string DateTimeToStr(TDateTime value);

// The empty text for 0 and for NullDate; otherwise the program's short date.
std::string DateToString(TDateTime value);
// The empty text for 0 and for NullDate; otherwise DateTimeToStr.
std::string DateandTimeToString(TDateTime value);

// A month/day/year text separated by "/": the year may be left out (this
// year), and a year of one or two digits falls in the 100 years starting 50
// years before this one. False for anything that is not such a valid date.
bool TryStrToDate(std::string_view text, TDateTime& result);
// As TryStrToDate, with "this year" given.
bool TryStrToDate(std::string_view text, int currentYear, TDateTime& result);

// Whether a clerk may type the date: 01/01/1900 to 12/31/2099. Day 0
// (12/30/1899) is "no date" and the day before it the blank date; the
// two-digit years of the system fall in the 1900s and 2000s.
bool IsTypedDateInRange(TDateTime date);

// A date as a clerk types it into a date field. Blanks, "-", ",", ".", "*"
// and "+" separate like "/" ("1.5.07", "01 05 07"); a month may be named
// ("jan 5 07", "5-Jan-2007", "January 5, 2007", "2007 jan 5"), and then a
// year must be given. Years of one or two digits fall in the same 100-year
// window as TryStrToDate's, with or without a month name ("Jan 5 99" and
// "1/5/99" are both 1999 in 2026). On success `output` is the date in the
// short date format and `errorMessage` empty; otherwise `output` is the text
// as typed and `errorMessage` says it is no date. A date out of
// IsTypedDateInRange is no date.
bool NormalizeTypedDate(std::string_view text, int currentYear, std::string& output, std::string& errorMessage);
// As NormalizeTypedDate, reading the date itself.
bool TryTypedTextToDate(std::string_view text, int currentYear, TDateTime& result);
// "<text> is not a valid date.  Please enter a valid date in ... format.";
// for a date out of IsTypedDateInRange "<text> is out of range: enter a date
// from 01/01/1900 to 12/31/2099."
std::string InvalidTypedDateMessage(std::string_view text);

// The date read in month/day/year order; 0 for the empty text and for a text
// that is not a valid date.
TDateTime StringtoDate(std::string_view text);

// A date optionally followed by a time of day ("h:mm", "h:mm:ss", each with
// an optional "AM"/"PM"). Raises EConvertError when the text is not one.
TDateTime StrToDateTime(std::string_view text);
