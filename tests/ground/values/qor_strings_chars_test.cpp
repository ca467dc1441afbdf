/*
 * Checks the character-level text helpers: replacing, changing case, filtering, repeating and
 * padding. Texts are single-byte Latin-1, so accented letters appear as hex escapes and one byte
 * is one character. The case tests also cover the list overload of LowerCase and the lookup in a
 * sorted TStringList, since all of them must agree on which letters form a pair. Invalid arguments
 * are reported by exceptions, and one assertion text is compared word for word.
 */
#include "ground/values/qor_strings_chars.h"

#include <gtest/gtest.h>

#include "ground/values/assertion_failed.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"

namespace {

// After each replacement the search starts again at the front, so new matches are found too:
// "aaaa" with "aa" to "a" goes through "aaa" and "aa" to "a", where a single pass would stop at
// "aa". An empty search text changes nothing.
TEST(QorStringsChars, ReplaceRestartsFromTheBeginning) {
  const struct {
    const char* text;
    const char* oldText;
    const char* newText;
    const char* result;
  } cases[] = {
      {"a   b", "  ", " ", "a b"},  {"aaaa", "aa", "a", "a"},
      {"$1,234", "$", "", "1,234"}, {"x.y.z", ".", "::", "x::y::z"},
      {"abc", "", "x", "abc"},      {"abc", "d", "x", "abc"},
      {"", "a", "b", ""},           {"abab", "ab", "b", "bb"},
      {"aab", "ab", "b", "b"},  // "a" + "b" produced by the first replacement is replaced again
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + c.oldText + " -> " + c.newText);
    EXPECT_EQ(Replace(c.text, c.oldText, c.newText), c.result);
  }
  // The new text contains the old one, so restarting would find a match forever. The second call
  // grows as well, although "bbaa" does not contain "ab": "aab" becomes "abbaa", then "bbaabaa".
  EXPECT_THROW(Replace("a", "a", "aa"), std::invalid_argument);
  // Each replacement forms a new match across its edge: refused, not endless.
  EXPECT_THROW(Replace("aab", "ab", "bbaa"), std::invalid_argument);
}

// Names as owners write them, in the program's Latin-1.
TEST(QorStringsChars, CaseChangesEveryLatin1LetterThatHasTheOtherCase) {
  // Some literals are split because a hex escape takes in every hex digit that follows: "\xF1"
  // directly followed by "a" would be read as one longer escape. New rows need the same split
  // before 0 to 9 and a to f in either case.
  const struct {
    const char* text;
    const char* upper;
    const char* lower;
  } cases[] = {
      {"M\xFCller", "M\xDCLLER", "m\xFCller"},  // Müller
      {"Jos\xE9 Pe\xF1"
       "a",
       "JOS\xC9 PE\xD1"
       "A",
       "jos\xE9 pe\xF1"
       "a"},  // José Peña
      {"stra\xDF"
       "e",
       "STRA\xDF"
       "E",
       "stra\xDF"
       "e"},                                                            // no single-byte capital sharp s
      {"\xFF \xF7 \xD7", "\xFF \xF7 \xD7", "\xFF \xF7 \xD7"},           // nor y diaeresis; the signs stay
      {"\xE0\xFE \xC0\xDE", "\xC0\xDE \xC0\xDE", "\xE0\xFE \xE0\xFE"},  // the ends of both ranges
      {"O'Brien 12-B", "O'BRIEN 12-B", "o'brien 12-b"},
      {"\xAA\xB5\xBA", "\xAA\xB5\xBA", "\xAA\xB5\xBA"},  // ordinals and micro are no capitals
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UpperCase(c.text), c.upper);
    EXPECT_EQ(Latin1LowerCase(c.text), c.lower);
    EXPECT_TRUE(SameText(c.upper, c.lower));
  }
  EXPECT_FALSE(SameText("M\xFCller", "Muller")) << "accents are not folded";
  // The division and multiplication signs lie 0x20 apart, just like a letter pair, and must still
  // not be taken for one.
  EXPECT_FALSE(SameText("\xF7", "\xD7"));
}

// LowerCase touches A to Z only: accented capitals, digits and signs stay.
TEST(QorStringsChars, LowerCaseLowersOnlyAToZ) {
  const struct {
    const char* text;
    const char* lower;
  } cases[] = {
      {"JOS\xC9 PE\xD1"
       "A",
       "jos\xC9 pe\xD1"
       "a"},
      {"M\xDCLLER-\xC0\xDE", "m\xDCller-\xC0\xDE"},
      {"@AZ[`az{", "@az[`az{"},  // the neighbours of both ranges stay
      {"QV.EXE", "qv.exe"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LowerCase(c.text), c.lower);
    // The list overload changes its items in place and must follow the same A to Z rule; the
    // second item shows that its accented capital stays.
    TStringList list{c.text, "\xC9MILE"};
    LowerCase(list);
    EXPECT_EQ(list[0], c.lower);
    EXPECT_EQ(list[1], "\xC9mile");
  }
}

// A sorted list that ignores duplicates keeps one line per name, whatever
// the case its letters were typed in.
TEST(QorStringsChars, ASortedListKnowsANameInEitherCase) {
  // Sorting is switched on before the first Add, so that each new name is compared with those
  // already there. The eight spellings below form four pairs, hence the count of 4.
  TStringList names;
  names.SetSorted(true);
  for (const char* name : {"\xC9MILE", "zoe", "M\xDCLLER", "ANDR\xC9", "\xE9mile", "m\xFCller", "ZOE", "Andr\xE9"})
    names.Add(name);
  EXPECT_EQ(names.Count(), 4);
  // The spellings asked for mix both cases. Any index from 0 up means found; the order of the
  // names is not checked here.
  for (const char* asked : {"m\xFCLLER", "\xE9MILE", "andr\xE9", "Zoe"}) EXPECT_GE(names.IndexOf(asked), 0) << asked;
}

TEST(QorStringsChars, CharacterFilters) {
  using namespace std::string_literals;
  // The fields are std::string and one row uses the s suffix because a plain C string would end at
  // the embedded NUL. In the blanked column a run of control characters becomes one blank and the
  // ends are trimmed; in the stars column blanks survive, while control characters turn into
  // stars.
  const struct {
    std::string text;
    std::string lower;
    std::string withoutCommas;
    std::string blanked;
    std::string ampersands;
    std::string stars;
  } cases[] = {
      {"AbC\xC9", "abc\xC9", "AbC\xC9", "AbC\xC9", "AbC\xC9", "****"},
      {"1,234,567", "1,234,567", "1234567", "1,234,567", "1,234,567", "*********"},
      {"a&b", "a&b", "a&b", "a&b", "a&&b", "***"},
      {"\tline1\r\n\x7Fline2\x01", "\tline1\r\n\x7Fline2\x01", "\tline1\r\n\x7Fline2\x01", "line1 line2",
       "\tline1\r\n\x7Fline2\x01", "***************"},
      {"A\0b"s, "a\0b"s, "A\0b"s, "A b", "A\0b"s, "***"},
      {"pass word ", "pass word ", "pass word ", "pass word", "pass word ", "**** **** "},
      {"", "", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LowerCase(c.text), c.lower);
    EXPECT_EQ(StripCommas(c.text), c.withoutCommas);
    EXPECT_EQ(BlankControlChars(c.text), c.blanked);
    EXPECT_EQ(EscapeAmpersand(c.text), c.ampersands);
    EXPECT_EQ(SecurewithStar(c.text), c.stars);
  }
  std::string text = "(555) 123-4567";
  // The argument itself is changed and also returned, so both are compared.
  EXPECT_EQ(StripChars(text, "()- "), "5551234567");
  EXPECT_EQ(text, "5551234567");
}

TEST(QorStringsChars, DupAndPadding) {
  EXPECT_EQ(Dup('x', 3), "xxx");
  EXPECT_EQ(Dup('x', 0), "");
  // The exception is caught by hand because its whole text matters. A negative count yields an
  // empty result, whose length 0 then fails the check against -2.
  try {
    Dup('x', -2);
    FAIL() << "no assertion error";
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(),
                 "Assertion error in function Dup(). Output was not the length expected.  Input: ch:x, Count: -2, "
                 "result: , length(result): 0, expected length:-2");
  }

  // Without truncate, a text longer than the length comes back whole. With it, both functions keep
  // the leading characters, so "123456" at length 4 gives "1234" even when padding on the left.
  const struct {
    const char* text;
    int length;
    bool truncate;
    const char* left;
    const char* right;
  } cases[] = {
      {"12", 5, false, "00012", "12000"},
      {"12", 5, true, "00012", "12000"},
      {"123456", 4, false, "123456", "123456"},
      {"123456", 4, true, "1234", "1234"},
      {"", 2, false, "00", "00"},
      {"abc", 3, true, "abc", "abc"},
      {"abc", 0, true, "", ""},
      {"abc", -1, false, "abc", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.length) + (c.truncate ? " truncate" : ""));
    EXPECT_EQ(PadLeft(c.text, c.length, '0', c.truncate), c.left);
    EXPECT_EQ(PadRight(c.text, c.length, '0', c.truncate), c.right);
  }
}

// Digit texts are brought to exactly the given width: "123" gains zeros in front, while "1234567"
// at width 6 loses its first digit. A sign, point, blank or letter makes a text non-numeric, as
// does having no characters, and such a text comes back unchanged.
TEST(QorStringsChars, ZeroCodedAndNumericTexts) {
  const struct {
    const char* text;
    int width;
    const char* packed;
    bool numeric;
  } cases[] = {
      {"123", 6, "000123", true},
      {"1234567", 6, "234567", true},
      {"123456", 6, "123456", true},
      {"12A", 6, "12A", false},
      {"", 6, "", false},
      {"-12", 6, "-12", false},
      {"1.5", 6, "1.5", false},
      {" 12", 6, " 12", false},
      {"0", 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PackZeroCodedStr(c.text, c.width), c.packed);
    EXPECT_EQ(IsNumericStr(c.text), c.numeric);
  }
  // A negative width is refused for digit texts alone; "1A" is returned as it is, whatever the
  // width.
  EXPECT_THROW(PackZeroCodedStr("12", -1), EAssertionFailed);
  EXPECT_EQ(PackZeroCodedStr("1A", -1), "1A");
}

}  // namespace
