/*
 * Checks the URL text codec: one table is run both ways, so encoding and decoding must undo each
 * other, and a second covers decode-only input such as lower-case hex and stray percent signs.
 */
#include "ground/values/qor_strings_url.h"

#include <gtest/gtest.h>

#include "ground/values/tdatetime.h"

namespace {

TEST(QorStringsURL, EncodeAndDecode) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    std::string encoded;
  } cases[] = {
      {"a b=c&d", "a+b%3Dc%26d"},        {"!$'()*-.@_AZaz09", "!$'()*-.@_AZaz09"},
      {"%~+/\"#", "%25%7E%2B%2F%22%23"}, {"\t\r\n\0"s, "%09%0D%0A%00"},
      {"\xE9\xFF\x80", "%E9%FF%80"},     {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(URLEncode(c.text), c.encoded);
    EXPECT_EQ(URLDecode(c.encoded), c.text);
  }
}

TEST(QorStringsURL, DecodeEdges) {
  // A percent sign escapes another, so a%%41 gives a%41 rather than a%A, and an escape cut off by
  // the end of the input stays as written.
  const struct {
    const char* encoded;
    const char* text;
  } cases[] = {
      {"100%%", "100%"}, {"%e9", "\xE9"}, {"abc%", "abc%"}, {"abc%4", "abc%4"}, {"a%%41", "a%41"}, {"+%20+", "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(URLDecode(c.encoded), c.text);
  }
  // Two characters do follow the percent sign here, but not two hex digits, and that throws.
  EXPECT_THROW(URLDecode("a%zz"), EConvertError);
  EXPECT_THROW(URLDecode("%4g"), EConvertError);
}

}  // namespace
