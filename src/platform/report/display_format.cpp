/*
 * Turns values into display text by picture patterns, and adjusts and converts such text.
 * FormatValue picks the route by the value's type: numbers go through FormatNumber, which splits
 * the pattern into sections, parses one, gets the rounded digits and renders them; dates go
 * through FormatDateTime, which reads its pattern from left to right. Both use fixed English names
 * and signs. ApplyTextSwitches works afterwards on finished text. The functions share no state.
 */
#include "platform/report/display_format.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/regional_formats.h"
#include "ground/values/text_basics.h"

namespace report {

namespace {

// One parsed section of a number pattern. "#,##0.00" gives minInteger 1, thousands true, and 2 for
// both minDecimals and maxDecimals; literals before and after the digits end up in prefix and
// suffix.
struct NumberSection {
  std::string prefix;
  std::string suffix;
  int minInteger = 0;
  bool thousands = false;
  int minDecimals = 0;
  int maxDecimals = 0;
  bool hasDigits = false;
};

// Splits at semicolons outside quotes. The quotes stay in the sections, since ParseSection needs
// them to tell literals from digits. An empty pattern still gives one empty section, so
// sections[0] exists.
std::vector<std::string> SplitSections(std::string_view pattern) {
  std::vector<std::string> sections(1);
  char quote = 0;
  for (char ch : pattern) {
    if (quote) {
      if (ch == quote) quote = 0;
    } else if (ch == '\'' || ch == '"') {
      quote = ch;
    } else if (ch == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += ch;
  }
  return sections;
}

NumberSection ParseSection(std::string_view text) {
  NumberSection s;
  bool afterPoint = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    std::string& literal = s.hasDigits ? s.suffix : s.prefix;
    if (ch == '\'' || ch == '"') {
      size_t end = text.find(ch, i + 1);
      // An unclosed quote runs to the end of the section.
      if (end == std::string_view::npos) end = text.size();
      literal += text.substr(i + 1, end - i - 1);
      i = end;
    } else if (ch == '0' || ch == '#') {
      if (!s.suffix.empty() && !afterPoint) {
        s.suffix.clear();  // a literal between digit groups is not kept
      }
      s.hasDigits = true;
      if (afterPoint) {
        ++s.maxDecimals;
        // A "0" makes the optional places before it required as well: "0.0#" needs 1 decimal and
        // allows 2, while "0.#0" needs 2.
        if (ch == '0') s.minDecimals = s.maxDecimals;
      } else if (ch == '0') {
        ++s.minInteger;
      }
    } else if (ch == '.' && !afterPoint &&
               (s.hasDigits || (i + 1 < text.size() && (text[i + 1] == '0' || text[i + 1] == '#')))) {
      // Reached for a point after a digit or directly before one. ".00" therefore starts a number,
      // while the point in "No. 0" stays literal.
      afterPoint = true;
      s.hasDigits = true;
    } else if (ch == ',' && s.hasDigits && !afterPoint) {
      s.thousands = true;
    } else {
      literal += ch;
    }
  }
  return s;
}

// The magnitude of a number as decimal digits: integer part and exactly
// `decimals` fraction digits, rounded.
struct Digits {
  std::string integer;
  std::string fraction;
  bool negative = false;
  bool IsZero() const {
    return integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
  }
};

// Integer and Money take their digits from exact text, not through a double. The fraction gets the
// requested length even where it is zeros, because Render trims it later.
Digits DigitsOf(const Value& number, int decimals) {
  Digits d;
  std::string text;
  switch (number.Type()) {
    case ValueType::Integer:
      text = std::to_string(number.AsInteger());
      if (decimals > 0) text += "." + std::string(decimals, '0');
      break;
    case ValueType::Money: {
      Currency money = number.AsMoney();
      // Beyond four decimals a money text is filled up with zeros: with 6 decimals, 1.2345 gives
      // 1.234500.
      text = decimals >= 4 ? money.ToFixed(4) + std::string(decimals - 4, '0')
                           : money.ToFixed(decimals, RoundingMode::HalfEven);
      break;
    }
    default: {
      // The fixed form of a large double can have 309 digits before the point.
      char buffer[400];
      auto end =
          std::to_chars(buffer, buffer + sizeof buffer, number.AsFloat(), std::chars_format::fixed, decimals).ptr;
      text.assign(buffer, end);
    }
  }
  if (!text.empty() && text[0] == '-') {
    d.negative = true;
    text.erase(0, 1);
  }
  size_t point = text.find('.');
  d.integer = text.substr(0, point);
  if (point != std::string::npos) d.fraction = text.substr(point + 1);
  return d;
}

// The integer part loses its leading zeros and is then padded to minInteger, so 0.5 prints as
// ".50" with "#.00" and as "0.50" with "0.00".
std::string Render(const NumberSection& s, const Digits& d) {
  std::string integer = d.integer;
  size_t firstNonZero = integer.find_first_not_of('0');
  integer = firstNonZero == std::string::npos ? std::string() : integer.substr(firstNonZero);
  if (static_cast<int>(integer.size()) < s.minInteger) integer.insert(0, s.minInteger - integer.size(), '0');
  if (s.thousands) {
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567.
    for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) integer.insert(i, ",");
  }
  // Trailing zeros go until the required decimals are left: 1.50 with "0.0#" prints 1.5.
  std::string fraction = d.fraction;
  while (static_cast<int>(fraction.size()) > s.minDecimals && fraction.back() == '0') fraction.pop_back();
  std::string body = integer;
  if (!fraction.empty()) body += "." + fraction;
  return s.prefix + body + s.suffix;
}

const char* const LongMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
// Sunday comes first because DayOfWeek(value) - 1 is the index into both day tables.
const char* const ShortDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const LongDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string TwoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// The word must be given in lower case, as only the text is lowered. The position may not lie
// beyond the end of the text, or the unsigned subtraction wraps.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  }
  return true;
}

size_t RunLength(std::string_view text, size_t at) {
  size_t n = 1;
  char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
  while (at + n < text.size() && std::tolower(static_cast<unsigned char>(text[at + n])) == lower) ++n;
  return n;
}

}  // namespace

// The section is chosen after rounding, not by the raw value. With "0.00;(0.00)", -0.001 rounds to
// zero, so the negative section is passed over and the text is "0.00" without a minus sign.
std::string FormatNumber(const Value& number, std::string_view pattern) {
  std::vector<std::string> sections = SplitSections(pattern);
  NumberSection first = ParseSection(sections[0]);
  Digits digits = DigitsOf(number, first.maxDecimals);
  if (digits.IsZero() && sections.size() >= 3 && !sections[2].empty()) {
    NumberSection zero = ParseSection(sections[2]);
    return Render(zero, DigitsOf(Value::Integer(0), zero.maxDecimals));
  }
  if (digits.negative && sections.size() >= 2 && !sections[1].empty()) {
    NumberSection negative = ParseSection(sections[1]);
    // The negative section can have its own number of decimals, so the digits are rounded anew for
    // it.
    Digits d = DigitsOf(number, negative.maxDecimals);
    if (!d.IsZero()) return Render(negative, d);
  }
  std::string text = Render(first, digits);
  // Reached by a negative number when no negative section applies; the digits hold the magnitude,
  // so the sign is put back here.
  return digits.negative && !digits.IsZero() ? "-" + text : text;
}

std::string FormatDateTime(TDateTime value, std::string_view pattern) {
  // The marker usually stands after the hour, so the pattern is searched for it before anything is
  // written.
  bool twelveHour = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p")) twelveHour = true;
  }
  DateParts date = DecodeDate(value);
  TimeParts time = DecodeTime(value);
  std::string out;
  bool afterHour = false;
  for (size_t i = 0; i < pattern.size();) {
    char ch = pattern[i];
    char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (ch == '\'' || ch == '"') {
      size_t end = pattern.find(ch, i + 1);
      if (end == std::string_view::npos) end = pattern.size();
      out += pattern.substr(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (StartsWithNoCase(pattern, i, "am/pm")) {
      bool upper = ch == 'A';
      out += time.hour < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
      i += 5;
      continue;
    }
    if (StartsWithNoCase(pattern, i, "a/p")) {
      bool upper = ch == 'A';
      out += time.hour < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
      i += 3;
      continue;
    }
    size_t run = (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 'n' || lower == 's')
                     ? RunLength(pattern, i)
                     : 1;
    switch (lower) {
      case 'd':
        if (run == 1)
          out += std::to_string(date.day);
        else if (run == 2)
          out += TwoDigits(date.day);
        else if (run == 3)
          out += ShortDayNames[DayOfWeek(value) - 1];
        else
          out += LongDayNames[DayOfWeek(value) - 1];
        break;
      case 'm':
        // In "hh:mm" the "mm" is the minute, in "mm/dd" the month. Three or more letters mean the
        // month name even after an hour.
        if (afterHour && run <= 2) {
          out += run == 1 ? std::to_string(time.minute) : TwoDigits(time.minute);
        } else if (run == 1) {
          out += std::to_string(date.month);
        } else if (run == 2) {
          out += TwoDigits(date.month);
        } else if (run == 3) {
          out += ShortMonthName(date.month);
        } else {
          out += LongMonthNames[date.month - 1];
        }
        break;
      case 'y': {
        if (run <= 2) {
          out += TwoDigits(date.year % 100);
        } else {
          std::string year = std::to_string(date.year);
          // Filled up to four digits, so the year 100 prints as 0100.
          out += std::string(year.size() < 4 ? 4 - year.size() : 0, '0') + year;
        }
        break;
      }
      case 'h': {
        int hour = time.hour;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        out += run == 1 ? std::to_string(hour) : TwoDigits(hour);
        break;
      }
      case 'n':
        out += run == 1 ? std::to_string(time.minute) : TwoDigits(time.minute);
        break;
      case 's':
        out += run == 1 ? std::to_string(time.second) : TwoDigits(time.second);
        break;
      default:
        out += ch;
    }
    // Separators and quoted text leave the flag as it is, so the colon in "hh:mm" does not end the
    // hour's effect; the next date or time letter does.
    if (lower == 'h')
      afterHour = true;
    else if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'n' || lower == 's')
      afterHour = false;
    i += run;
  }
  return out;
}

// The pattern has no effect on Text and Boolean, and Null and Record give an empty text.
std::string FormatValue(const Value& value, std::string_view pattern) {
  switch (value.Type()) {
    case ValueType::Null:
      return {};
    case ValueType::Text:
      return value.AsText();
    case ValueType::Boolean:
      return value.AsBoolean() ? "True" : "False";
    case ValueType::Date:
      return FormatDateTime(value.AsDate(), pattern.empty() ? "mm/dd/yyyy" : pattern);
    case ValueType::Money:
      return FormatNumber(value, pattern.empty() ? "0.00" : pattern);
    case ValueType::Integer:
      return pattern.empty() ? std::to_string(value.AsInteger()) : FormatNumber(value, pattern);
    case ValueType::Float: {
      if (!pattern.empty()) return FormatNumber(value, pattern);
      char buffer[64];
      // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
      auto end = std::to_chars(buffer, buffer + sizeof buffer, value.AsFloat(), std::chars_format::general, 15).ptr;
      return std::string(buffer, end);
    }
    case ValueType::Record:
      return {};
  }
  return {};
}

// The switches build on one another's result. With both case switches set lower case wins, and a
// text blanked by the "N/A" switch goes on to the zero test as an empty text.
std::string ApplyTextSwitches(std::string text, const TextSwitches& switches, int tag) {
  if (switches.upperCase) text = UpperCase(text);
  if (switches.lowerCase) text = Latin1LowerCase(text);
  if (switches.switchNAtoBlank && UpperCase(text) == "N/A") text.clear();
  if (switches.switchToUnderscore) {
    bool zero;
    try {
      zero = StringtoCurr(text).IsZero();
    } catch (const EAssertionFailed&) {
      zero = false;  // a negative number inside parentheses is not an amount of zero
    }
    if (zero) text = std::string(tag > 0 ? tag : 30, '_');
  }
  if (switches.switchDateOld && StringtoDate(text) == 0) text.clear();
  if (switches.switchDateDao && StringtoDate(text) == NullDate) text.clear();
  return text;
}

bool IsCheckedText(std::string_view text) {
  std::string upper = UpperCase(text);
  return upper == "T" || upper == "TRUE" || upper == "Y";
}

// An ISO-8859-1 byte is also its Unicode code point, so two UTF-8 bytes are enough: 0xE9 becomes
// 0xC3 0xA9.
std::string Latin1ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace report
