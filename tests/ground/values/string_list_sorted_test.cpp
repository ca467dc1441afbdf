/*
 * Covers what sorting changes in a string list: where a new line lands, what happens to a
 * duplicate, and which edits are refused.
 */
#include <gtest/gtest.h>

#include "ground/values/string_list.h"
#include "string_list_lines.h"

namespace {

TEST(SortedStringList, AddingFollowsTheDuplicatesRule) {
  const struct {
    TDuplicates duplicates;
    std::vector<std::string> lines;
    // The index returned for "banana" when "Banana" is at 1: ignoring returns the line already
    // there, accepting inserts after it at 2.
    int lastIndex;
  } cases[] = {
      {dupIgnore, {"apple", "Banana", "cherry"}, 1},
      {dupAccept, {"apple", "Banana", "banana", "cherry"}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duplicates);
    TStringList list{"cherry", "apple"};
    list.SetDuplicates(c.duplicates);
    // The two starting lines are out of order, so switching sorting on must reorder them.
    list.SetSorted(true);
    list.Add("Banana");
    EXPECT_EQ(list.Add("banana"), c.lastIndex);
    EXPECT_EQ(Lines(list), c.lines);
  }
  TStringList strict{"a"};
  strict.SetSorted(true);
  strict.SetDuplicates(dupError);
  // Comparison ignores case, so "A" duplicates "a".
  EXPECT_THROW(strict.Add("A"), EStringListError);
}

TEST(SortedStringList, DuplicatesDoNotMatterUnsortedAndLinesCannotBeReplacedSorted) {
  TStringList list;
  list.SetDuplicates(dupError);
  list.Add("x");
  list.Add("x");
  EXPECT_EQ(list.Count(), 2);
  list.SetSorted(true);
  // Replacing a line in place could break the order, so sorting must be switched off first.
  EXPECT_THROW(list.SetString(0, "y"), EStringListError);
  list.SetSorted(false);
  list.SetString(0, "y");
  EXPECT_EQ(list[0], "y");
  list.SetCapacity(100);
  EXPECT_GE(list.Capacity(), 100);
}

}  // namespace
