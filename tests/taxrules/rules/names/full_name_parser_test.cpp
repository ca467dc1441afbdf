/*
 * Runs full names through TFullNameParser and compares the five lines it writes: title, first,
 * middle, last and suffix. The word lists of a TParserINICache decide what is a title, suffix,
 * business word or last-name prefix, and the parser's settings decide name order, case and
 * punctuation. One test takes the lists away to show what position alone gives, and another asks
 * the lists directly.
 */
#include "taxrules/rules/names/full_name_parser.h"

#include <gtest/gtest.h>

#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

// The defaults are those of the commonest case: first name first, capitals, punctuation kept.
// Cases that differ append their settings in this order.
struct NameCase {
  const char* fullName;
  std::vector<std::string> parts;  // title, first, middle, last, suffix
  bool lastNameFirst = false;
  unsigned char caseMode = pcmUpper;
  bool stripPunctuation = false;
};

// parts must hold exactly the five values, since they are read by index without a check. Empty
// parts still give a line.
std::vector<std::string> ExpectedLines(const std::vector<std::string>& parts) {
  return {"TITLE=" + parts[0], "FIRSTNAME=" + parts[1], "MIDDLENAME=" + parts[2], "LASTNAME=" + parts[3],
          "SUFFIX=" + parts[4]};
}

class FullNameParserTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(FullNameParserTest, SplitsIntoTheFiveLinesInOrder) {
  const NameCase& c = GetParam();
  const TParserINICache cache(ParserFixtureFile());
  TFullNameParser parser(cache);
  parser.SetAssumeLastNameFirst(c.lastNameFirst);
  parser.CaseMode = c.caseMode;
  parser.StripPunctuation = c.stripPunctuation;
  TStringList lines;
  // Must be gone after the split: the parser replaces what the list holds and does not append to
  // it.
  lines.Add("stale line");
  parser.SplitFullName(c.fullName, lines);
  EXPECT_EQ(LinesOf(lines), ExpectedLines(c.parts)) << c.fullName;
}

// A comma puts the last name first, but only the first comma counts, so "SMITH, JOHN, A B" leaves
// "JOHN," with its comma. Names joined by AND stay together in FIRSTNAME. A business word such as
// INC sends the whole text, commas included, to LASTNAME. "(to be assigned)" comes out in capitals
// even in proper case. Stripping punctuation turns O'NEIL into ONEIL, yet the comma still divides
// the name.
INSTANTIATE_TEST_SUITE_P(
    Names, FullNameParserTest,
    ::testing::Values(NameCase{"JOHN Q SMITH", {"", "JOHN", "Q", "SMITH", ""}},
                      NameCase{"SMITH, JOHN Q JR", {"", "JOHN", "Q", "SMITH", "JR"}},
                      NameCase{"JOHN SMITH JR", {"", "JOHN", "", "SMITH", "JR"}},
                      NameCase{"JOHN AND MARY SMITH", {"", "JOHN AND MARY", "", "SMITH", ""}},
                      NameCase{"SMITH, JOHN AND MARY", {"", "JOHN AND MARY", "", "SMITH", ""}},
                      NameCase{"SMITH, JOHN, A B", {"", "JOHN,", "A B", "SMITH", ""}},
                      NameCase{"MR MRS JOHN SMITH", {"MR & MRS", "JOHN", "", "SMITH", ""}},
                      NameCase{"Mr. John Smith", {"MR.", "JOHN", "", "SMITH", ""}},
                      NameCase{"SMITH", {"", "", "", "SMITH", ""}},
                      NameCase{"JOHN VAN DYKE", {"", "JOHN", "", "VAN DYKE", ""}},
                      NameCase{"ACME TOOL INC", {"", "", "", "ACME TOOL INC", ""}},
                      NameCase{"Acme, Tool Inc.", {"", "", "", "ACME, TOOL INC.", ""}},
                      NameCase{"SMITH JOHN Q", {"", "JOHN", "Q", "SMITH", ""}, true},
                      NameCase{" SMITH JOHN", {"", "JOHN", "", "SMITH", ""}, true},
                      NameCase{"SMITH", {"", "", "", "SMITH", ""}, true},
                      NameCase{"(to be assigned)", {"", "", "", "(TO BE ASSIGNED)", ""}},
                      NameCase{"(to be assigned)", {"", "", "", "(TO BE ASSIGNED)", ""}, false, pcmProper},
                      NameCase{"", {"", "", "", "", ""}}, NameCase{"   ", {"", "", "", "", ""}},
                      NameCase{"john mcdonald jr", {"", "John", "", "McDonald", "JR"}, false, pcmProper},
                      NameCase{"john q smith", {"", "john", "q", "smith", ""}, false, pcmAsTyped},
                      NameCase{"O'NEIL, MARY A.", {"", "MARY", "A", "ONEIL", ""}, false, pcmUpper, true}));

TEST(FullNameParserWithoutIniFile, SplitsByPositionAlone) {
  // A missing file is no error and leaves the lists empty. MR and JR are then ordinary words, so
  // the first word becomes the first name, the last word the last name, and all between them the
  // middle name.
  const TParserINICache cache(ParserFixtureFile() + ".missing");
  TFullNameParser parser(cache);
  TStringList lines;
  parser.SplitFullName("MR JOHN Q SMITH JR", lines);
  EXPECT_EQ(LinesOf(lines), ExpectedLines({"", "MR", "JOHN Q SMITH", "JR", ""}));
  EXPECT_FALSE(parser.IsTitle("MR"));
}

TEST(FullNameParserLists, MatchIgnoringDotsBlanksAndCase) {
  const TParserINICache cache(ParserFixtureFile());
  const TFullNameParser parser(cache);
  // Dots and blanks are dropped before the comparison, so "m.r." finds MR and "J R" finds JR.
  // Longer words with the same meaning do not match.
  EXPECT_TRUE(parser.IsTitle("m.r."));
  EXPECT_TRUE(parser.IsTitle("MRS"));  // written with an empty value
  EXPECT_TRUE(parser.IsSuffix("J R"));
  EXPECT_TRUE(parser.IsBusiness("Inc."));
  EXPECT_TRUE(parser.IsLastNameSuffix("van"));
  EXPECT_FALSE(parser.IsTitle("MISTER"));
}

}  // namespace
