/*
 * Reads and writes month/day/year dates and 12-hour times without consulting the locale. The
 * scanners advance a position through the text and stop where they no longer understand it; their
 * callers then insist that nothing is left over. Dates typed by a clerk are first rewritten with
 * slashes, then go through the same TryStrToDate and must also lie in the typed range. The current
 * year is passed down as a parameter where two-digit or missing years are settled, and the shorter
 * overloads take it from the clock.
 */
#include "ground/values/date_texts.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "ground/values/null_values.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/regional_formats.h"
#include "ground/values/text_basics.h"

namespace {

// Keeps the last two digits only, so 7 gives "07" and 123 would give "23".
std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) + static_cast<char>('0' + value % 10);
}

// Reads the digits at text[pos...]; false when there are none.
bool ReadNumber(std::string_view text, size_t& pos, int& value, int& digits) {
  value = 0;
  digits = 0;
  while (pos < text.size() && IsAsciiDigit(text[pos])) {
    // A fifth digit fails the whole number instead of ending it, so "12345" is not read as 1234
    // with a rest.
    if (digits == 4) return false;
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits > 0;
}

void SkipSpaces(std::string_view text, size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
}

// The date at the start of text; pos ends after it.
bool ScanDate(std::string_view text, int currentYear, size_t& pos, TDateTime& result) {
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int count = 0;
  SkipSpaces(text, pos);
  while (count < 3) {
    if (!ReadNumber(text, pos, parts[count], digits[count])) return false;
    ++count;
    SkipSpaces(text, pos);
    // A slash after the first or second number demands another number, so "1/5/" fails. After the
    // third number the scan stops, and whatever follows is left to the caller.
    if (count == 3 || pos >= text.size() || text[pos] != '/') break;
    ++pos;
    SkipSpaces(text, pos);
  }
  if (count < 2) return false;
  int year = count == 3 ? parts[2] : currentYear;
  // The count of digits decides, not the value, so "0007" stands as year 7. In 2026 the window
  // starts at 1976 and its century at 1900: 99 gives 1999, 76 gives 1976, and 07 gives 1907, which
  // is too early and moves to 2007.
  if (count == 3 && digits[2] <= 2) {
    // The century that puts the year within 50 years of this one.
    const int windowStart = currentYear - 50;
    year += windowStart / 100 * 100;
    if (year < windowStart) year += 100;
  }
  return TryEncodeDate(year, parts[0], parts[1], result);
}

bool ScanTime(std::string_view text, size_t& pos, TDateTime& result) {
  int hour = 0, minute = 0, second = 0, digits = 0;
  if (!ReadNumber(text, pos, hour, digits) || digits > 2) return false;
  if (pos >= text.size() || text[pos] != ':') return false;
  ++pos;
  if (!ReadNumber(text, pos, minute, digits) || digits > 2) return false;
  if (pos < text.size() && text[pos] == ':') {
    ++pos;
    if (!ReadNumber(text, pos, second, digits) || digits > 2) return false;
  }
  SkipSpaces(text, pos);
  std::string rest;
  for (size_t i = pos; i < text.size(); ++i) rest += AsciiUpper(text[i]);
  // Any other rest is not an error here: pos stays in front of it, and StrToDateTime refuses the
  // text because it is not used up.
  if (rest == "AM" || rest == "PM") {
    if (hour < 1 || hour > 12) return false;
    // The remainder turns 12 into 0 before the afternoon is added: 12 AM is hour 0, 12 PM is 12
    // and 3 PM is 15.
    hour = hour % 12 + (rest == "PM" ? 12 : 0);
    pos = text.size();
  }
  return TryEncodeTime(hour, minute, second, 0, result);
}

// 1 to 12 for a piece holding a month's three-letter abbreviation, else 0.
int TypedMonthNumber(std::string_view piece) {
  static constexpr std::string_view abbreviations[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // Searching inside the piece accepts full names such as "JANUARY" as well. The piece must
  // already be in capitals.
  for (int month = 1; month <= 12; ++month)
    if (piece.find(abbreviations[month - 1]) != std::string_view::npos) return month;
  return 0;
}

// The piece as a whole number of at most 9 digits; -1 when it is none.
int TypedNumber(std::string_view piece) {
  // Nine digits stay below the limit of a 32-bit int, so the sum cannot overflow.
  if (piece.empty() || piece.size() > 9) return -1;
  int value = 0;
  for (const char ch : piece) {
    if (!IsAsciiDigit(ch)) return -1;
    value = value * 10 + (ch - '0');
  }
  return value;
}

// The typed text as a month/day/year text for TryStrToDate: a named month
// with a day and a year becomes numbers; anything else keeps its numbers.
std::string TypedDateAsSlashText(std::string_view text) {
  std::string slashed = UpperCase(Trim(text));
  // Eight digits are what the date mask "99/99/9999" takes: mmddyyyy.
  if (slashed.size() == 8 &&
      std::all_of(slashed.begin(), slashed.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    slashed = slashed.substr(0, 2) + "/" + slashed.substr(2, 2) + "/" + slashed.substr(4);
  for (char& ch : slashed)
    if (ch == '-' || ch == ',' || ch == ' ' || ch == '.' || ch == '*' || ch == '+') ch = '/';
  TStringList pieces;
  Split(slashed, "/", pieces);
  // Pieces are recognized by what they hold, not by position: in "2007 JAN 5" the 2007 is too
  // large for a day and becomes the year. When two numbers could be the day the first one wins, so
  // "5 JAN 07" is day 5, year 7. A piece that fits neither month nor day sets the year, and a
  // later one replaces it.
  int month = 0, day = 0, year = 0;
  for (int i = 0; i < pieces.Count(); ++i) {
    const std::string& piece = pieces[i];
    const int number = TypedNumber(piece);
    if (month == 0 && TypedMonthNumber(piece) != 0)
      month = TypedMonthNumber(piece);
    else if (day == 0 && number >= 1 && number <= 31)
      day = number;
    else
      year = number < 0 ? 0 : number;
  }
  // Without a named month the numbers go on in the order typed, so "1.5.07" leaves as "1/5/07" and
  // TryStrToDate judges it.
  if (month == 0 || day == 0 || year == 0) return slashed;
  // Two digits keep TryStrToDate's window; longer years stand as written.
  std::string yearText = std::to_string(year);
  if (yearText.size() == 1) yearText = "0" + yearText;
  return std::to_string(month) + "/" + std::to_string(day) + "/" + yearText;
}

}  // namespace

int CurrentYear() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  // localtime_r fills the caller's own structure, so concurrent calls do not share a buffer.
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

std::string WidenShortDateFormat(std::string_view format, char separator) {
  std::string result;
  size_t start = 0;
  while (true) {
    const size_t end = format.find(separator, start);
    // The last part has no separator after it; the npos length then takes the rest, and the loop
    // ends after adding it.
    const std::string_view part = format.substr(start, end == std::string_view::npos ? end : end - start);
    result += part == "M" ? "MM" : part == "d" ? "dd" : std::string(part);
    if (end == std::string_view::npos) break;
    result += separator;
    start = end + 1;
  }
  return result;
}

std::string QorShortDateFormat() {
  return WidenShortDateFormat(RegionalShortDateFormat);
}

std::string FormatLongTime(TDateTime value) {
  const TimeParts time = DecodeTime(value);
  // Hours 0 and 12 both show as 12, so five past midnight is "12:05:00 AM".
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  return std::to_string(hour12) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second) +
         (time.hour < 12 ? " AM" : " PM");
}

std::string DateTimeToStr(TDateTime value) {
  std::string text = FormatShortDate(value);
  const TimeParts time = DecodeTime(value);
  // Each unit is tested, so even a fraction of a second after midnight brings out the time,
  // although the text shows whole seconds.
  if (time.hour != 0 || time.minute != 0 || time.second != 0 || time.millisecond != 0 || time.tenthMillisecond != 0)
    text += " " + FormatLongTime(value);
  return text;
}

std::string DateToString(TDateTime value) {
  if (value == 0 || IsNullDate(value)) return "";
  return FormatShortDate(value);
}

std::string DateandTimeToString(TDateTime value) {
  if (value == 0 || IsNullDate(value)) return "";
  return DateTimeToStr(value);
}

bool TryStrToDate(std::string_view text, int currentYear, TDateTime& result) {
  size_t pos = 0;
  TDateTime date = 0;
  if (!ScanDate(text, currentYear, pos, date)) return false;
  // Trailing blanks are accepted, any other rest is not. The caller's result is written only after
  // this check.
  SkipSpaces(text, pos);
  if (pos != text.size()) return false;
  result = date;
  return true;
}

bool TryStrToDate(std::string_view text, TDateTime& result) {
  return TryStrToDate(text, CurrentYear(), result);
}

std::string InvalidTypedDateMessage(std::string_view text) {
  // A real date outside the years a clerk may type is told by its range.
  TDateTime date = 0;
  // Repeats the clerk's conversion to tell a real date such as "1/5/1850" from text that is no
  // date at all.
  if (TryStrToDate(TypedDateAsSlashText(text), CurrentYear(), date) && !IsTypedDateInRange(date))
    return std::string(text) + " is out of range: enter a date from 01/01/1900 to 12/31/2099.";
  return std::string(text) +
         " is not a valid date.  Please enter a valid date in mm/dd/yy, mm.dd.yy, mm-dd-yy, mm/dd, mm.dd, "
         "mm-dd, m.d, m/d or m-d format.";
}

bool IsTypedDateInRange(TDateTime date) {
  static const TDateTime first = EncodeDate(1900, 1, 1);
  static const TDateTime last = EncodeDate(2099, 12, 31);
  // The upper bound is the start of the following day, so a time of day on 12/31/2099 still counts
  // as in range.
  return date >= first && date < last + 1;
}

bool TryTypedTextToDate(std::string_view text, int currentYear, TDateTime& result) {
  TDateTime date = 0;
  // The reading must succeed before the range is looked at; on either failure the caller's result
  // stays as it was.
  if (!TryStrToDate(TypedDateAsSlashText(text), currentYear, date) || !IsTypedDateInRange(date)) return false;
  result = date;
  return true;
}

bool NormalizeTypedDate(std::string_view text, int currentYear, std::string& output, std::string& errorMessage) {
  TDateTime date = 0;
  if (TryTypedTextToDate(text, currentYear, date)) {
    output = FormatShortDate(date);
    errorMessage.clear();
    return true;
  }
  output = std::string(text);
  errorMessage = InvalidTypedDateMessage(text);
  return false;
}

TDateTime StringtoDate(std::string_view text) {
  TDateTime result = 0;
  // The date 12/30/1899 is itself 0, so a caller cannot tell it from text that could not be read.
  return TryStrToDate(text, result) ? result : 0;
}

TDateTime StrToDateTime(std::string_view text) {
  size_t pos = 0;
  TDateTime date = 0;
  TDateTime time = 0;
  bool valid = ScanDate(text, CurrentYear(), pos, date);
  if (valid) {
    SkipSpaces(text, pos);
    // The time is optional, but once anything follows the date it must be a time: "1/5/2007" and
    // "1/5/2007 3:04 PM" pass, "1/5/2007 x" raises.
    if (pos < text.size()) valid = ScanTime(text, pos, time);
    SkipSpaces(text, pos);
    valid = valid && pos == text.size();
  }
  if (!valid) throw EConvertError("'" + std::string(text) + "' is not a valid date and time");
  return ComposeDateTime(date, time);
}
