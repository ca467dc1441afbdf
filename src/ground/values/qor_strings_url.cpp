/*
 * Encodes and decodes parameter texts byte by byte, and masks the login part of an address.
 * URLDecode undoes URLEncode exactly, because "+" and "%" are themselves written as hexadecimal
 * codes, and it also accepts lower-case digits and some loose uses of "%".
 */
#include "ground/values/qor_strings_url.h"

#include <string>

#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"

namespace {

bool IsKeptUnencoded(char ch) {
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || IsAsciiDigit(ch)) return true;
  return std::string_view("!$'()*-.@_").find(ch) != std::string_view::npos;
}

int HexDigitValue(char ch) {
  if (IsAsciiDigit(ch)) return ch - '0';
  const char upper = AsciiUpper(ch);
  if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
  return -1;
}

}  // namespace

std::string URLEncode(std::string_view text) {
  static constexpr char HexDigits[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (char ch : text) {
    if (IsKeptUnencoded(ch)) {
      result += ch;
    } else if (ch == ' ') {
      result += '+';
    } else {
      // A char above 127 may be negative; unsigned keeps both table indexes within 0 to 15.
      const auto code = static_cast<unsigned char>(ch);
      result += '%';
      result += HexDigits[code >> 4];
      result += HexDigits[code & 0x0F];
    }
  }
  return result;
}

std::string URLDecode(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '+') {
      result += ' ';
    } else if (ch != '%' || i + 1 >= text.size()) {
      result += ch;
    } else if (text[i + 1] == '%') {
      result += '%';
      ++i;
    } else if (i + 2 >= text.size()) {
      // Copies the "%" with the single character after it, so "50%2" comes back unchanged.
      result += text.substr(i);
      break;
    } else {
      const int high = HexDigitValue(text[i + 1]);
      const int low = HexDigitValue(text[i + 2]);
      if (high < 0 || low < 0)
        throw EConvertError("'" + std::string(text.substr(i + 1, 2)) + "' is not a valid hexadecimal value");
      result += static_cast<char>(high * 16 + low);
      // Skips the two digits; the loop's own step passes the "%".
      i += 2;
    }
  }
  return result;
}

std::string AddressWithoutCredentials(std::string_view address) {
  const size_t scheme = address.find("://");
  const size_t start = scheme == std::string_view::npos ? 0 : scheme + 3;
  const size_t at = address.rfind('@');
  if (at == std::string_view::npos || at < start) return std::string(address);
  return std::string(address.substr(0, start)) + "***@" + std::string(address.substr(at + 1));
}
