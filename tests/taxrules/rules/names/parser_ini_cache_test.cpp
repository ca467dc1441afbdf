/*
 * Checks how TParserINICache reads word lists from an ini file and address exceptions from the
 * options file, and how the shared cache is set up and freed. Most tests build a cache of their
 * own. The last one works on the process-wide cache, which TNameAdrsParsers needs when it is made.
 */
#include "taxrules/rules/names/parser_ini_cache.h"

#include <gtest/gtest.h>

#include "foundation/services/options/ini_file.h"
#include "ground/values/assertion_failed.h"
#include "support/foundation/services/temp_folder.h"
#include "support/taxrules/rules/parser_fixture.h"
#include "taxrules/rules/names/name_adrs_parsers.h"

namespace {

// Joins key and value so that order, spelling and empty values can be compared at once. A bare key
// such as STE shows as "STE=".
std::vector<std::string> EntriesOf(const TParserWordList& list) {
  std::vector<std::string> entries;
  for (const auto& entry : list.Entries()) entries.push_back(entry.Key + "=" + entry.Value);
  return entries;
}

TEST(ParserINICache, ReadsEachSectionInFileOrder) {
  TempFolder folder;
  // Section names match in either case, and a section that appears twice adds to the same list, so
  // STE follows the two entries of the first part. Comments, blank lines and the unknown section
  // add nothing.
  WriteTextFile(folder / "nameaddr.ini",
                "[secunit]\r\n  APT = APT \r\nPO_BOX=1\r\n; a comment\r\n\r\n[Other]\r\nX=1\r\n"
                "[SecUnit]\r\nSTE\r\n[States]\r\nMI\r\nmi=Michigan\r\n");
  const TParserINICache cache(folder / "nameaddr.ini");
  EXPECT_EQ(EntriesOf(cache.SecUnit()), (std::vector<std::string>{"APT=APT", "PO_BOX=1", "STE="}));
  // Both spellings stay as separate entries. Find ignores case, so the first one in the file wins.
  EXPECT_EQ(EntriesOf(cache.States()), (std::vector<std::string>{"MI=", "mi=Michigan"}));
  EXPECT_EQ(cache.States().Find("Mi")->Value, "");  // the first of two spellings
  EXPECT_TRUE(cache.Title().IsEmpty());
}

TEST(ParserINICache, AMissingFileGivesEmptyLists) {
  const TParserINICache cache(ParserFixtureFile() + ".missing");
  EXPECT_TRUE(cache.StreetTypeMappings().IsEmpty());
  EXPECT_TRUE(cache.ProperCase2().IsEmpty());
  EXPECT_EQ(cache.AdrsExceptions().Count(), 0);
}

TEST(ParserINICache, LoadsTheAddressExceptionsOfTheOptions) {
  TempFolder folder;
  // The key is the raw street text and the value holds direction, name, type and quadrant. Quotes
  // keep a comma inside a field, missing fields stay empty, and the fifth field X is ignored.
  WriteTextFile(
      folder / "suite.ini",
      "[AdrsExceptions]\nn main st = n,main,st\nm-22=, \"m-22, old\" ,hwy\nOLD MILL RUN=,OLD MILL,RUN,NE,X\n");
  TIniFile options(folder / "suite.ini");
  TParserINICache cache(ParserFixtureFile());
  // LoadExceptions replaces the rows, so this one must not be among the three counted below.
  cache.AdrsExceptions().Add()->Raw = "STALE";
  cache.LoadExceptions(options);

  const TAdrsExceptions& rows = cache.AdrsExceptions();
  ASSERT_EQ(rows.Count(), 3);
  const auto fields = [](const TAdrsException* row) {
    return std::vector<std::string>{row->Raw, row->StreetDir, row->StreetName, row->StreetType, row->Quadrant};
  };
  EXPECT_EQ(fields(rows.GetItem(0)), (std::vector<std::string>{"N MAIN ST", "N", "MAIN", "ST", ""}));
  EXPECT_EQ(fields(rows.GetItem(1)), (std::vector<std::string>{"M-22", "", "M-22, OLD", "HWY", ""}));
  EXPECT_EQ(fields(rows.GetItem(2)), (std::vector<std::string>{"OLD MILL RUN", "", "OLD MILL", "RUN", "NE"}));
  // Find trims the text and ignores its case, but punctuation counts: "M 22" is not "M-22".
  EXPECT_EQ(rows.Find(" m-22 "), rows.GetItem(1));
  EXPECT_EQ(rows.Find("M 22"), nullptr);
  EXPECT_EQ(rows.Find(""), nullptr);
}

TEST(ParserINICache, ParsersNeedTheCacheOfStartUp) {
  // Removes a shared cache that may be left from elsewhere, so that the constructor below has none
  // to use.
  FreeParserINICache();
  try {
    TNameAdrsParsers parsers;
    FAIL() << "made parsers without a cache";
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "Parser filename not specified.");
  }
  // The shared cache has to exist before parsers are made. It is freed at the end so that later
  // tests do not find it.
  InitializeINIFilename(ParserFixtureFile());
  ASSERT_NE(ParserINICache(), nullptr);
  TNameAdrsParsers parsers;
  EXPECT_TRUE(parsers.FullNameParser().IsTitle("MR"));
  FreeParserINICache();
}

}  // namespace
