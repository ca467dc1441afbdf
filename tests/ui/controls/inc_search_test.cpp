/*
 * Pins down the plain functions under an incremental search: splitting an item into cells,
 * comparing typed text with a candidate, finding the nearest item, sorting a list with its
 * companions and reading column widths. The tests share no state and need no window. They work on
 * literal cases, so a changed rule shows up as one named row.
 */
#include "ui/controls/inc_search.h"

#include <gtest/gtest.h>

namespace {

// A tab outranks a semicolon: "a;b\tc" keeps "a;b" as cell 0. Asking past the last cell returns
// false.
TEST(IncSearch, ItemsSplitIntoCellsAtTabsElseSemicolons) {
  const struct {
    const char* item;
    int n;
    bool exists;
    const char* cell;
  } cases[] = {
      {"10\tTen", 0, true, "10"}, {"10\tTen", 1, true, "Ten"}, {"10\tTen", 2, false, ""},   {"A;B", 0, true, "A"},
      {"A;B", 1, true, "B"},      {"a;b\tc", 0, true, "a;b"},  {"Plain", 0, true, "Plain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    std::string cell;
    EXPECT_EQ(GetStringCell(c.item, c.n, cell), c.exists);
    if (c.exists) {
      EXPECT_EQ(cell, c.cell);
    }
  }
  EXPECT_EQ(SetStringCell("10\tTen", 1, "Dix"), "10\tDix");
  // Cell 1 is missing, so it is filled in empty, which gives the two tabs.
  EXPECT_EQ(SetStringCell("10", 2, "x"), "10\t\tx");
}

// Without exact, the search text need only begin the candidate. An empty search finds nothing.
TEST(IncSearch, ComparisonFoldsAccentsAndIgnoresCase) {
  const struct {
    const char* search;
    const char* candidate;
    bool caseSensitive, exact, found;
  } cases[] = {
      {"sm", "Smith", false, false, true},      {"sm", "Smith", true, false, false},
      {"smith", "Smith", false, true, true},    {"smit", "Smith", false, true, false},
      {"", "Smith", false, false, false},       {"jose", "jos\xE9", false, false, true},
      {"\xFC", "u", false, true, true},         {"\xF1", "n", false, false, false},  // other accents stay
      {"smithx", "Smith", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.search) + " in " + c.candidate);
    EXPECT_EQ(CompareSearchText(c.search, c.candidate, c.caseSensitive, c.exact), c.found);
  }
}

// "sx" shares one letter with all three, so the first is nearest, but no item begins with it and
// ItemIndex is -1.
TEST(IncSearch, NearestItemSharesTheMostLeadingCharacters) {
  const TStringList items{"Smith", "Smithers", "Snow"};
  const TStringList noKeys;
  const struct {
    const char* search;
    int nearest, itemIndex;
  } cases[] = {{"s", 0, 0}, {"smithe", 1, 1}, {"sn", 2, 2}, {"sx", 0, -1}, {"x", 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    const TIncSearchResult result = SearchIncItems(items, noKeys, c.search, {});
    EXPECT_EQ(result.NearestIndex, c.nearest);
    EXPECT_EQ(result.ItemIndex, c.itemIndex);
    EXPECT_EQ(result.SearchResult, FirstCell(items[c.nearest]));
  }
  // With keys, the selected item's key wins among equal items.
  const TStringList twins{"Smith", "Smith"};
  const TStringList keys{"1", "2"};
  TIncSearchResult selected;
  selected.ItemIndex = 1;
  EXPECT_EQ(SearchIncItems(twins, keys, "sm", selected).NearestIndex, 1);
}

TEST(IncSearch, SortingMovesValuesAndKeysAlong) {
  // Byte order would put "C" before "b"; the expected order ignores case.
  TStringList items{"b", "C", "a;first"};
  TStringList values{"2", "3", "1"};
  TStringList keys;
  SortIncItems(items, values, keys);
  EXPECT_EQ(items.Text(), "a;first\r\nb\r\nC\r\n");
  EXPECT_EQ(values.Text(), "1\r\n2\r\n3\r\n");
}

TEST(IncSearch, ColumnWidthsAreNonNegativeWholeNumbers) {
  // An empty field between semicolons reads as -1, while an empty string yields no widths.
  EXPECT_EQ(ParseColumnWidths("10;;4"), (std::vector<int>{10, -1, 4}));
  EXPECT_EQ(ParseColumnWidths(""), std::vector<int>{});
  for (const char* bad : {"-1", "x", "1.5", "3;a"}) {
    SCOPED_TRACE(bad);
    try {
      ParseColumnWidths(bad);
      FAIL();
    } catch (const EInvalidColumnWidth& error) {
      EXPECT_STREQ(error.what(), "Invalid integer value for a column width.");
    }
  }
}

}  // namespace
