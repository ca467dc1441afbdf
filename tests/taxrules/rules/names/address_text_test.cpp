/*
 * Checks the static text functions of TAddressParser, which need neither word lists nor a parser
 * object. PatternStr compares a whole text with a small pattern of counts, character classes and
 * quoted literals, and the others trim, convert and cut fields.
 */
#include <gtest/gtest.h>

#include "taxrules/rules/names/address_parser.h"

namespace {

struct PatternCase {
  const char* text;
  const char* pattern;
  bool matches;
};

class PatternStrTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternStrTest, MatchesTheWholeText) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(TAddressParser::PatternStr(c.text, c.pattern), c.matches) << c.text << " / " << c.pattern;
}

// N takes digits and A capital letters, each after its count. A count of 0 means one or more, so
// "12A" fits 0N1A but "123" does not, as no letter is left for 1A. Quoted text matches in either
// case, unlike A. A class without a count, an unknown class or an unclosed quote makes the match
// fail.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternStrTest,
    ::testing::Values(PatternCase{"48906", "5N", true}, PatternCase{"4890", "5N", false},
                      PatternCase{"489061", "5N", false}, PatternCase{"489061234", "9N", true},
                      PatternCase{"48906123401", "11N", true}, PatternCase{"K1A0B1", "1A1N1A1N1A1N", true},
                      PatternCase{"k1a0b1", "1A1N1A1N1A1N", false}, PatternCase{"MI", "2A", true},
                      PatternCase{"M1", "2A", false}, PatternCase{"5", "0N", true}, PatternCase{"123", "0N", true},
                      PatternCase{"E", "1A0N", false}, PatternCase{"E5", "1A0N", true},
                      PatternCase{"12A", "0N1A", true}, PatternCase{"123", "0N1A", false},
                      PatternCase{"A", "1Z", false}, PatternCase{"7", "1Z", true}, PatternCase{"A7", "2Z", true},
                      PatternCase{"", "0N", false}, PatternCase{"12", "N", false}, PatternCase{"12", "2X", false},
                      PatternCase{"MI-12", "2A\"-\"2N", true}, PatternCase{"ab-12", "\"AB-\"2N", true},
                      PatternCase{"AB12", "2A\"-\"2N", false}, PatternCase{"AB\"", "2A\"", false}));

TEST(AddressTextHelpers, CutAndCleanTexts) {
  EXPECT_EQ(TAddressParser::TrimStr("  123   MAIN  ST "), "123 MAIN ST");
  EXPECT_EQ(TAddressParser::HashHyphenStrip("#12 - 3#"), "12 3");
  EXPECT_EQ(TAddressParser::ConvertStr("A-B#C", "#-", "_ "), "A B_C");
  EXPECT_EQ(TAddressParser::StrCount("", ' '), 0);
  // Fields are counted, not separators: two blanks in a row enclose an empty field, which makes
  // three. An empty text has none.
  EXPECT_EQ(TAddressParser::StrCount("A  B", ' '), 3);
  EXPECT_EQ(TAddressParser::FieldStr("LANSING MI 48906", ' ', 1), "LANSING");
  // Negative numbers count from the end, so -1 is the last field and -3 the first of three. Zero
  // and numbers beyond either end give an empty string.
  EXPECT_EQ(TAddressParser::FieldStr("LANSING MI 48906", ' ', -1), "48906");
  EXPECT_EQ(TAddressParser::FieldStr("LANSING MI 48906", ' ', -3), "LANSING");
  EXPECT_EQ(TAddressParser::FieldStr("LANSING MI 48906", ' ', 4), "");
  EXPECT_EQ(TAddressParser::FieldStr("LANSING MI 48906", ' ', -4), "");
  EXPECT_EQ(TAddressParser::FieldStr("LANSING MI 48906", ' ', 0), "");
}

}  // namespace
