/*
 * Checks that a scrambled text can be restored exactly and keeps its length. The samples include
 * the empty text, NUL characters and all 256 character codes, so nothing may depend on printable
 * or NUL-terminated input.
 */
#include "ground/values/qor_strings_scrambler.h"

#include <gtest/gtest.h>

namespace {

std::string EveryCharacterCode() {
  std::string text;
  for (int code = 0; code < 256; ++code) text += static_cast<char>(code);
  return text;
}

TEST(QorStringsScrambler, RoundTripsEveryTextAndKeepsItsLength) {
  const std::string texts[] = {
      "", "a", "secret password", std::string(3, '\0'), EveryCharacterCode(), std::string(1000, 'x')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    const std::string scrambled = EncryptString(text);
    EXPECT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(DecryptString(scrambled), text);
    if (!text.empty()) {
      EXPECT_NE(scrambled, text);
    }
  }
  // Repeated characters do not show as a repeated pattern.
  const std::string scrambled = EncryptString("aaaaaaaa");
  // A fixed substitution per character would turn both halves of the equal letters into the same
  // four characters.
  EXPECT_NE(scrambled.substr(0, 4), scrambled.substr(4, 4));
}

}  // namespace
