/*
 * Covers telling UTF-8 from Latin-1 and converting the first to the second. Detection gives two
 * answers: whether the bytes are well-formed UTF-8 with something beyond ASCII, and whether a
 * damaged text was still meant as UTF-8. Both are asked of the whole text and of a TUtf8Detector
 * fed in pieces, which must agree. Conversion keeps the text up to the first character it cannot
 * store and says why it stopped.
 */
#include "ground/values/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Which texts are UTF-8: fed whole, and fed a byte at a time (a file read in
// buffers cuts characters anywhere).
TEST(TextEncoding, AFileIsUtf8OnlyWhenWellFormedAndBeyondAscii) {
  // Malformed rows include the slash U+002F spelled in two bytes, the surrogate U+D800, and F4 90
  // 80 80, which would be U+110000. The runs of 5000 letters put the deciding byte far from the
  // start, so an early verdict would be wrong. In the mixed rows whole characters are weighed
  // against strays: one C3 A9, which is also printable Latin-1, does not outweigh a stray, but two
  // such pairs do, and so does a single three-byte character.
  const struct {
    const char* what;
    std::string bytes;
    bool utf8;
    bool meant;  // read as UTF-8: also a text with a whole character before a stray byte
  } cases[] = {
      {"ASCII only", "SMITH JOHN   123 MAIN ST", false, false},
      {"empty", "", false, false},
      {"an owner name in UTF-8", "JOS\xC3\x89 \xC3\x85NGSTR\xC3\x96M", true, true},
      {"a byte-order mark alone", "\xEF\xBB\xBF", true, true},
      {"a character beyond Latin-1", "WANG \xE4\xB8\xAD", true, true},
      {"four bytes", "\xF0\x9F\x98\x80", true, true},
      {"the same name in Latin-1", "JOS\xC9 \xC5NGSTR\xD6M", false, false},
      {"Latin-1 at the end", "JOS\xC9", false, false},
      {"a sequence cut at the end", "JOS\xC3", false, false},
      {"a stray continuation byte", "A\x80", false, false},
      {"an overlong slash", "\xC0\xAF", false, false},
      {"an overlong three-byte form", "\xE0\x80\xAF", false, false},
      {"a surrogate", "\xED\xA0\x80", false, false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, false},
      {"a lead byte no sequence starts with", "\xF5\x80\x80\x80", false, false},
      {"valid, then one Latin-1 byte far on", std::string(5000, 'A') + "\xC3\x89" + std::string(5000, 'B') + "\xE9",
       false, true},
      {"a whole character, then a sequence cut at the end", "\xC3\x89X\xC3", false, true},
      {"one Latin-1 byte, then UTF-8 far on", "JOS\xC9 " + std::string(5000, 'A') + "\xC3\x85NGSTR\xC3\x96M", false,
       true},
      {"Latin-1 holding one pair that looks like UTF-8", "\xC3\xA9 JOS\xC9 \xD6", false, false},
      {"Latin-1: E-acute before a no-break space, then a stray", "JOS\xC9\xA0SMITH\r\nM\xDCLLER HANS\r\n", false,
       false},
      {"Latin-1: a stray, then E-acute before a no-break space", "M\xDCLLER HANS\r\nJOS\xC9\xA0SMITH\r\n", false,
       false},
      {"small letters in UTF-8, then one Latin-1 byte far on",
       "Jos\xC3\xA9 M\xC3\xBCller" + std::string(5000, 'A') + "\xE9", false, true},
      {"one small letter in UTF-8 against one stray", "Jos\xC3\xA9 M\xFCller", false, false},
      {"a three-byte character against one stray", "WANG \xE4\xB8\xAD M\xFCller", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsUtf8BeyondAscii(c.bytes), c.utf8);
    // A new detector for each row, because it carries state from one Feed to the next.
    TUtf8Detector pieces;
    for (const char byte : c.bytes) pieces.Feed(std::string_view(&byte, 1));
    // Asked only after the last byte: a sequence such as the C3 ending "JOS\xC3" is merely
    // unfinished until no more input comes.
    EXPECT_EQ(pieces.IsUtf8(), c.utf8);
    EXPECT_EQ(IsMeantAsUtf8(c.bytes), c.meant);
    EXPECT_EQ(pieces.MeantAsUtf8(), c.meant);
  }
}

// What maps to ISO-8859-1 is converted exactly; the first character that
// does not (or a byte that is not UTF-8) is named with its position in
// characters, as a fixed-width record counts them.
TEST(TextEncoding, Utf8ConvertsWhereTheMappingIsExactAndNamesTheRest) {
  // Positions count characters from 1: after the two-byte accent the euro sign is at 2, not at
  // byte 3. A cut sequence is reported by its lead byte, so E4 is named at position 3. The upper
  // half maps by code point, C3 BF becoming FF.
  const struct {
    const char* what;
    std::string utf8;
    std::string latin1;  // the text before any refusal
    const char* refusal;
  } cases[] = {
      {"accented capitals", "JOS\xC3\x89 \xC3\x85NGSTR\xC3\x96M", "JOS\xC9 \xC5NGSTR\xD6M", ""},
      {"the whole upper half", "\xC2\xA0\xC3\xBF", "\xA0\xFF", ""},
      {"ASCII", "LOT 14", "LOT 14", ""},
      {"a CJK character", "WANG \xE4\xB8\xAD LI", "WANG ",
       "The character U+4E2D at position 6 cannot be stored: the database keeps ISO-8859-1 (Latin-1) text only"},
      {"the euro sign after an accent", "\xC3\xA9\xE2\x82\xAC", "\xE9",
       "The character U+20AC at position 2 cannot be stored: the database keeps ISO-8859-1 (Latin-1) text only"},
      {"four bytes", "A\xF0\x9F\x98\x80", "A",
       "The character U+1F600 at position 2 cannot be stored: the database keeps ISO-8859-1 (Latin-1) text only"},
      {"a Latin-1 byte", "JOS\xC9 X", "JOS", "The byte 0xC9 at position 4 is not UTF-8 text"},
      {"a cut sequence", "AB\xE4\xB8", "AB", "The byte 0xE4 at position 3 is not UTF-8 text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TLatin1Text text = Utf8ToLatin1Text(c.utf8);
    EXPECT_EQ(text.Text, c.latin1);
    // Whole must be true exactly when there is no refusal text.
    EXPECT_EQ(text.Whole(), std::string(c.refusal).empty());
    EXPECT_EQ(text.Refusal(), c.refusal);
  }
}

}  // namespace
