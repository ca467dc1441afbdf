/*
 * Writes dates as XML text and reads dates, Y/N flags, booleans and whole numbers back from it.
 * XmlDateValue cuts its text at fixed positions through DigitsAt instead of parsing separators one
 * by one. A text that is no date raises EConvertError, while an unreadable number gives 0 and an
 * unknown flag gives "N" or false. The functions share no state and can be called in any order.
 */
#include "importexport/rules/xml/xml_values.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "ground/values/qor_strings_chars.h"

namespace {

// The number of `length` digits at `position` (1-based); 0 when absent or not digits.
int DigitsAt(const std::string& text, size_t position, size_t length) {
  // Position 6 with length 2 of "2024-03-15" reads offsets 5 and 6 and gives 3.
  if (text.size() < position - 1 + length) return 0;
  int value = 0;
  const char* first = text.data() + position - 1;
  const auto [end, error] = std::from_chars(first, first + length, value);
  return error == std::errc() && end == first + length ? value : 0;
}

bool BeginsWithTrueLetter(const std::string& text) {
  if (text.empty()) return false;
  // std::toupper is undefined for negative values, so a char above 0x7F must pass through unsigned
  // char first.
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return first == 'T' || first == 'Y';
}

}  // namespace

std::string XmlDateText(TDateTime value) {
  const DateParts date = DecodeDate(value);
  const TimeParts time = DecodeTime(value);
  char buffer[40];
  if (time.hour == 0 && time.minute == 0 && time.second == 0 && time.millisecond == 0) {
    std::snprintf(buffer, sizeof buffer, "%.4d-%.2d-%.2d", date.year, date.month, date.day);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ", date.year, date.month, date.day,
                  time.hour, time.minute, time.second, time.millisecond);
  }
  return buffer;
}

TDateTime XmlDateValue(const std::string& text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-')
    throw EConvertError("'" + text + "' is not a valid date");
  const int year = DigitsAt(text, 1, 4);
  const int month = DigitsAt(text, 6, 2);
  const int day = DigitsAt(text, 9, 2);
  TDateTime result = 0;
  if (!TryEncodeDate(year, month, day, result)) throw EConvertError("'" + text + "' is not a valid date");
  // "2024-03-15T08:30" has 16 characters and gives the date alone; with ":45" added the time is
  // read, and the absent milliseconds count 0.
  if (text.size() <= 16) return result;
  TDateTime time = 0;
  if (!TryEncodeTime(DigitsAt(text, 12, 2), DigitsAt(text, 15, 2), DigitsAt(text, 18, 2), DigitsAt(text, 21, 3), time))
    throw EConvertError("'" + text + "' is not a valid time");
  return ComposeDateTime(result, time);
}

std::string XmlYNValue(const std::string& text) {
  return text == "1" || BeginsWithTrueLetter(text) ? "Y" : "N";
}

bool XmlBooleanValue(const std::string& text) {
  return BeginsWithTrueLetter(text);
}

int64_t XmlIntegerValue(const std::string& text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string XmlYNElementName(const std::string& column) {
  std::string name = LowerCase(column);
  // "ACTIVEYN" becomes "active"; a column named just "YN" stays "yn", as cutting it would leave no
  // name.
  if (name.size() > 2 && name.compare(name.size() - 2, 2, "yn") == 0) name.resize(name.size() - 2);
  return name;
}
