/*
 * Turns the text that ReadString delivers into integers, booleans, dates, times, floats and bytes,
 * and turns such values back into text for WriteString. The parsers at the top return nullopt for
 * text they cannot take in full, and the Read methods answer that with the caller's default.
 * Storage is left to the derived class, which the typed methods reach through the virtual calls,
 * so they share no state of their own.
 */
#include "foundation/services/options/custom_ini_file.h"

#include <charconv>
#include <optional>

#include "foundation/services/files/format_text.h"
#include "ground/values/qor_strings.h"
#include "ground/values/regional_formats.h"

// The text is taken as it stands, so blanks around the digits make it fail. Parsing in 64 bits
// leaves room to judge the 32-bit range afterwards.
std::optional<int> ParseIniInteger(const std::string& text) {
  std::string_view digits(text);
  int base = 10;
  bool negative = false;
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    digits.remove_prefix(2);
    base = 16;
  } else if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return std::nullopt;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // Both tests are needed: from_chars stops quietly at the first foreign character, so "12abc"
  // would otherwise read as 12.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (negative) value = -value;
  // Hexadecimal text up to 32 bits wide is a bit pattern: 0xFFFFFFFF parses as 4294967295 and
  // becomes -1, while 0x100000000 is left alone and fails the range test below.
  if (base == 16 && value <= UINT32_MAX) value = static_cast<int32_t>(static_cast<uint32_t>(value));
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

namespace {

// Reads whole numbers separated by Separator.
std::optional<std::vector<int>> ReadNumbers(std::string_view text, char separator) {
  std::vector<int> numbers;
  size_t pos = 0;
  // With <= a separator at the end still yields a last, empty field: for "1/2/" pos reaches 4, the
  // text's size, and from_chars rejects the empty range. Empty text fails the same way.
  while (pos <= text.size()) {
    size_t end = text.find(separator, pos);
    if (end == std::string_view::npos) end = text.size();
    int value = 0;
    const auto [stop, error] = std::from_chars(text.data() + pos, text.data() + end, value);
    if (error != std::errc() || stop != text.data() + end) return std::nullopt;
    numbers.push_back(value);
    pos = end + 1;
  }
  return numbers;
}

std::optional<TDateTime> ParseDate(std::string_view text) {
  const auto parts = ReadNumbers(text, '/');
  TDateTime result = 0;
  // The text has month, day, year, but the year goes in first: "03/15/2024" passes 2024, 3, 15.
  if (!parts || parts->size() != 3 || !TryEncodeDate((*parts)[2], (*parts)[0], (*parts)[1], result))
    return std::nullopt;
  return result;
}

// Takes hours and minutes with optional seconds, fraction and AM or PM mark. The mark is cut off
// first and the fraction next, so that ReadNumbers is left with the numbers between colons.
std::optional<TDateTime> ParseTime(std::string_view text) {
  std::string clock = Trim(text);
  const std::string upper = UpperCase(clock);
  const bool twelveHour = upper.ends_with("AM") || upper.ends_with("PM");
  if (twelveHour) clock = Trim(std::string_view(clock).substr(0, clock.size() - 2));
  int millisecond = 0;
  if (const size_t dot = clock.find('.'); dot != std::string::npos) {
    const std::string digits = clock.substr(dot + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), millisecond);
    if (digits.empty() || digits.size() > 3 || error != std::errc() || end != digits.data() + digits.size()) {
      return std::nullopt;
    }
    for (size_t i = digits.size(); i < 3; ++i) millisecond *= 10;  // ".5" is 500 ms
    clock.resize(dot);
  }
  const auto parts = ReadNumbers(clock, ':');
  if (!parts || parts->size() < 2 || parts->size() > 3) return std::nullopt;
  int hour = (*parts)[0];
  if (twelveHour) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before PM adds its 12: 12 AM gives 0, 12 PM gives 12 and 1 PM
    // gives 13.
    hour = hour % 12 + (upper.ends_with("PM") ? 12 : 0);
  }
  TDateTime result = 0;
  if (!TryEncodeTime(hour, (*parts)[1], parts->size() == 3 ? (*parts)[2] : 0, millisecond, result)) {
    return std::nullopt;
  }
  return result;
}

// Only the first blank divides date from time, so "03/15/2024 1:30 PM" hands "1:30 PM" on whole.
// Without a blank the date alone is the result.
std::optional<TDateTime> ParseDateTime(const std::string& text) {
  const std::string trimmed = Trim(text);
  const size_t blank = trimmed.find(' ');
  const auto date = ParseDate(std::string_view(trimmed).substr(0, blank));
  if (!date) return std::nullopt;
  if (blank == std::string::npos) return date;
  const auto time = ParseTime(std::string_view(trimmed).substr(blank + 1));
  if (!time) return std::nullopt;
  return ComposeDateTime(*date, *time);
}

// Milliseconds are dropped, although ParseTime accepts them.
std::string FormatTime(TDateTime value) {
  const TimeParts time = DecodeTime(value);
  return foundation_text::FormatText("%02d:%02d:%02d", time.hour, time.minute, time.second);
}

}  // namespace

int TCustomIniFile::ReadInteger(const std::string& section, const std::string& ident, int defaultValue) {
  return ParseIniInteger(ReadString(section, ident, "")).value_or(defaultValue);
}

void TCustomIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

// Goes through the integer parser, so a word such as "true" does not parse and gives the default.
bool TCustomIniFile::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

// An odd length or one bad pair of digits gives an empty result, never a part of the data.
std::vector<uint8_t> TCustomIniFile::ReadBinaryStream(const std::string& section, const std::string& ident) {
  const std::string text = ReadString(section, ident, "");
  std::vector<uint8_t> data;
  if (text.size() % 2 != 0) return data;
  for (size_t i = 0; i < text.size(); i += 2) {
    uint8_t byte = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, byte, 16);
    if (error != std::errc() || end != text.data() + i + 2) return {};
    data.push_back(byte);
  }
  return data;
}

void TCustomIniFile::WriteBinaryStream(const std::string& section, const std::string& ident,
                                       const std::vector<uint8_t>& data) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t byte : data) {
    // High half first, as ReadBinaryStream expects: the byte 0x2F becomes "2F".
    text += Digits[byte >> 4];
    text += Digits[byte & 0x0F];
  }
  WriteString(section, ident, text);
}

TDateTime TCustomIniFile::ReadDate(const std::string& section, const std::string& ident, TDateTime defaultValue) {
  return ParseDate(Trim(ReadString(section, ident, ""))).value_or(defaultValue);
}

TDateTime TCustomIniFile::ReadDateTime(const std::string& section, const std::string& ident, TDateTime defaultValue) {
  return ParseDateTime(ReadString(section, ident, "")).value_or(defaultValue);
}

TDateTime TCustomIniFile::ReadTime(const std::string& section, const std::string& ident, TDateTime defaultValue) {
  return ParseTime(ReadString(section, ident, "")).value_or(defaultValue);
}

double TCustomIniFile::ReadFloat(const std::string& section, const std::string& ident, double defaultValue) {
  const std::string text = Trim(ReadString(section, ident, ""));
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A decimal comma stops the parse early, so "1,5" gives the default rather than 1.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return defaultValue;
  return value;
}

void TCustomIniFile::WriteDate(const std::string& section, const std::string& ident, TDateTime value) {
  WriteString(section, ident, FormatShortDate(value));
}

void TCustomIniFile::WriteDateTime(const std::string& section, const std::string& ident, TDateTime value) {
  // The blank is where ParseDateTime splits.
  WriteString(section, ident, FormatShortDate(value) + " " + FormatTime(value));
}

void TCustomIniFile::WriteFloat(const std::string& section, const std::string& ident, double value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same double, so
  // 0.1 is stored as "0.1".
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  WriteString(section, ident, error == std::errc() ? std::string(buffer, end) : std::string("0"));
}

void TCustomIniFile::WriteTime(const std::string& section, const std::string& ident, TDateTime value) {
  WriteString(section, ident, FormatTime(value));
}

bool TCustomIniFile::SectionExists(const std::string& section) {
  TStringList sections;
  // The whole list of names is built on each call, and IndexOf decides which names count as equal.
  ReadSections(sections);
  return sections.IndexOf(section) >= 0;
}

bool TCustomIniFile::ValueExists(const std::string& section, const std::string& ident) {
  TStringList keys;
  ReadSection(section, keys);
  return keys.IndexOf(ident) >= 0;
}
