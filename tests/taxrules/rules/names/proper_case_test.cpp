/*
 * Recases each text twice with TProperCase, once with the fixture's word lists and once with a
 * cache whose file is missing, to show what the lists add to the plain rule of a capital first
 * letter.
 */
#include "taxrules/rules/names/proper_case.h"

#include <gtest/gtest.h>

#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

struct ProperCaseCase {
  const char* text;
  const char* withLists;     // "ProperCase" Mc, "ProperCase2" LLC
  const char* withoutLists;  // no ini file
};

class ProperCaseTest : public ::testing::TestWithParam<ProperCaseCase> {};

TEST_P(ProperCaseTest, RecasesWordByWord) {
  const ProperCaseCase& c = GetParam();
  const TParserINICache lists(ParserFixtureFile());
  const TParserINICache none(ParserFixtureFile() + ".missing");
  std::string text = c.text;
  TProperCase(lists).ProperCase(text);
  EXPECT_EQ(text, c.withLists) << c.text;
  // ProperCase changes its argument in place, so the second run has to start from the original
  // again.
  text = c.text;
  TProperCase(none).ProperCase(text);
  EXPECT_EQ(text, c.withoutLists) << c.text;
}

// Runs of blanks shrink to one and outer blanks go. A quoted phrase counts as one word and loses
// its quotes, so "VAN DYKE" becomes "Van dyke" with a single capital.
INSTANTIATE_TEST_SUITE_P(
    Words, ProperCaseTest,
    ::testing::Values(ProperCaseCase{"MCDONALD", "McDonald", "Mcdonald"}, ProperCaseCase{"MC", "Mc", "Mc"},
                      ProperCaseCase{"ACME LLC", "Acme LLC", "Acme Llc"}, ProperCaseCase{"SMITH", "Smith", "Smith"},
                      ProperCaseCase{"%ABC", "%Abc", "%abc"}, ProperCaseCase{"%", "%", "%"},
                      ProperCaseCase{"  mary   ann  ", "Mary Ann", "Mary Ann"},
                      ProperCaseCase{"\"VAN DYKE\" o'neil", "Van dyke O'neil", "Van dyke O'neil"}));

}  // namespace
