/*
 * Pins down how slash-delimited lists, period codes and dates are converted, by comparing results
 * with fixed expected values. The list tests go through two small helpers that turn a TStringList
 * into a vector and back, so whole lists can be compared at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "webexport/rules/web_export_texts.h"

namespace {

std::vector<std::string> Items(const TStringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list[i]);
  return items;
}

TStringList ListOf(const std::vector<std::string>& items) {
  TStringList list;
  for (const auto& item : items) list.Add(item);
  return list;
}

// One row of the round trip: stored is parsed into items, and the same list is then written out as
// saved, which may differ from stored.
struct ListCase {
  std::string stored;
  std::vector<std::string> items;
  std::string saved;
};

TEST(WebExportListsTest, StoredTextGivesItemsAndSavesBackInListForm) {
  const ListCase cases[] = {
      {"01/02", {"01", "02"}, "/01/02/"},
      {"/a/b/", {"a", "b"}, "/a/b/"},
      {" / a / b / ", {"a ", "b "}, "/a /b /"},
      {"", {}, "//"},
      {"//", {}, "//"},
      {"/  /x//", {"x"}, "/x/"},
      {"!/a/b/", {"!", "a", "b"}, "!/a/b/"},
      {"/\"a/b\"/c/", {"a/b", "c"}, "/a/b/c/"},
      {"/O'NEIL/", {"O'NEIL"}, "/O'NEIL/"},
  };
  for (const ListCase& c : cases) {
    TStringList list;
    // Seeds the list so that a parse that appended instead of replacing the contents would fail,
    // even for empty input.
    list.Add("left over");
    DelimToStringList(c.stored, list);
    EXPECT_EQ(Items(list), c.items) << c.stored;
    EXPECT_EQ(StringListToDelim(list), c.saved) << c.stored;
  }
}

TEST(WebExportListsTest, OnlyALeadingExclamationMarkDropsTheFirstSlash) {
  EXPECT_EQ(StringListToDelim(ListOf({"a", "!"})), "/a/!/");
  EXPECT_EQ(StringListToDelim(ListOf({"!"})), "!/");
}

TEST(WebExportPeriodCodesTest, YearAndOrderingNumberOfPeriodCodes) {
  // The hash is year * 100 plus the letter's place in the alphabet: W08 gives 2008 * 100 + 23 =
  // 200823. Two-digit years pivot at 40, and a code without a readable year counts as 1940.
  const struct {
    std::string code;
    int year;
    int hash;
  } cases[] = {
      {"W39", 2039, 203923}, {"W40", 1940, 194023}, {"W8", 2008, 200823},  {"W08", 2008, 200823},
      {"S08", 2008, 200819}, {"D09", 2009, 200904}, {"V09", 2009, 200922}, {"WXY", 1940, 194023},
      {"W", 1940, 194023},   {"W0X", 1940, 194023}, {"", 1940, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WebExpTaxPeriodToYear(c.code), c.year) << c.code;
    EXPECT_EQ(TaxPeriodtoHash(c.code), c.hash) << c.code;
  }
  // Within a year: D < S < V < W; any period of a later year is higher.
  EXPECT_LT(TaxPeriodtoHash("W08"), TaxPeriodtoHash("D09"));
}

TEST(WebExportDatesTest, StatusDateAndOneYearLater) {
  EXPECT_EQ(TSumDate(EncodeDate(2008, 3, 15)), "03-15-2008");
  EXPECT_EQ(TSumDate(EncodeDate(2025, 12, 1)), "12-01-2025");
  EXPECT_EQ(OneYearLater(EncodeDate(2008, 3, 1)), EncodeDate(2009, 3, 1));
  // 2025 has no 29 February, so the result falls back to the 28th instead of rolling into March.
  EXPECT_EQ(OneYearLater(EncodeDate(2024, 2, 29)), EncodeDate(2025, 2, 28));
}

}  // namespace
