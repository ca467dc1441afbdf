/*
 * Checks splitting texts into string lists, joining lists into texts and changing lists in place.
 * The splitters replace what the target list holds, which is why it starts with a stale item.
 * Results are compared through Lines, so a difference in order, count or content shows. Many rows
 * deal with empty items, because each function has its own rule for keeping or dropping them.
 */
#include "ground/values/qor_strings_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "string_list_lines.h"

using ::testing::ElementsAre;
using Items = std::vector<std::string>;

namespace {

// Every character of the delimiter text separates on its own. Quotes around an item are removed
// and doubled ones become single. A delimiter at the end adds no empty item, one at the start
// does: "a," gives one item, ",a" gives two.
TEST(QorStringsLists, SplitReadsDelimitedAndQuotedItems) {
  const struct {
    const char* text;
    const char* delimiters;
    Items items;
  } cases[] = {
      {"a, b", ",", {"a", "b"}},
      {"a, b ,c", ",", {"a", "b ", "c"}},  // the space before a delimiter stays
      {"a,,b", ",", {"a", "", "b"}},
      {"a,", ",", {"a"}},
      {",a", ",", {"", "a"}},
      {"", ",", {}},
      {" \t ", ",", {}},
      {"\"x,y\",z", ",", {"x,y", "z"}},
      {"\"say \"\"hi\"\"\";b", ";", {"say \"hi\"", "b"}},
      {"a;b,c", ",;", {"a", "b", "c"}},
      {"\"open, never closed", ",", {"open, never closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TStringList list{"stale"};
    Split(c.text, c.delimiters, list);
    EXPECT_EQ(Lines(list), c.items);
  }
}

// Unlike Split, this keeps the quotes, doubled ones included, and trims blanks on both sides of a
// field. The quotes still protect a comma inside them.
TEST(QorStringsLists, SplitCSVKeepsQuotesAndTrims) {
  const struct {
    const char* line;
    Items fields;
  } cases[] = {
      {"\"x, y\" , z", {"\"x, y\"", "z"}},
      {"\"A, B\",C", {"\"A, B\"", "C"}},
      {"\"a\"\"b\",c", {"\"a\"\"b\"", "c"}},
      {" a , b ,", {"a", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TStringList list{"stale"};
    SplitCSV(c.line, list);
    EXPECT_EQ(Lines(list), c.fields);
  }
}

// Quotes and commas have no meaning here, and blanks around a field stay. As with Split, a tab at
// the end adds no field.
TEST(QorStringsLists, SplitTSVCutsAtEveryTab) {
  const struct {
    const char* line;
    Items fields;
  } cases[] = {
      {"a\t\tb", {"a", "", "b"}}, {"a\t", {"a"}}, {"", {}}, {" a \t\"b,c\" ", {" a ", "\"b,c\" "}}, {"\ta", {"", "a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TStringList list{"stale"};
    SplitTSV(c.line, list);
    EXPECT_EQ(Lines(list), c.fields);
  }
}

// A separator is added once there is text before it, so empty items vanish at the front but count
// later: "", "a", "", "b" gives "a,,b". StrArrayConcat trims its items and skips blank ones
// anywhere.
TEST(QorStringsLists, JoiningDropsOnlyLeadingEmptyItems) {
  const struct {
    TStringList list;
    const char* joined;
    const char* urlJoined;
  } cases[] = {
      {{"", "", "a"}, "a", "a"},
      {{"", "a", "", "b"}, "a,,b", "a&&b"},
      {{"a", ""}, "a,", "a&"},
      {{}, "", ""},
      {{"Year=2004", "Name=O'Brien & Co"}, "Year=2004,Name=O'Brien & Co", "Year%3D2004&Name%3DO'Brien+%26+Co"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.joined);
    EXPECT_EQ(Join(c.list, ","), c.joined);
    EXPECT_EQ(URLJoin(c.list), c.urlJoined);
  }
  EXPECT_EQ(StrArrayConcat({"  a ", "", "b"}, ", "), "a, b");
  EXPECT_EQ(StrArrayConcat({"", "  ", "\t"}, ", "), "");
  EXPECT_EQ(StrArrayConcat({}, ", "), "");
}

// The values contain the characters that the encoding itself uses: ampersand, plus, percent and
// blank.
TEST(QorStringsLists, URLSplitRestoresWhatURLJoinStored) {
  const TStringList parameters{"Year=2004", "Name=O'Brien & Co", "Path=a+b%c", "Empty="};
  TStringList read{"stale"};
  URLSplit(URLJoin(parameters), read);
  EXPECT_EQ(Lines(read), Lines(parameters));
  EXPECT_EQ(read.Values("Name"), "O'Brien & Co");
}

// Lines are matched by name. "b=20" replaces the old value, "c=" removes the name, and the later
// "d=40" is ignored because "d=4" came first.
TEST(QorStringsLists, MergeStringsLetsTheFirstSourceLineWin) {
  TStringList destination{"a=1", "b=2", "c=3"};
  const TStringList source{"b=20", "d=4", "c=", "d=40"};
  MergeStrings(destination, source);
  EXPECT_THAT(Lines(destination), ElementsAre("a=1", "b=20", "d=4"));
}

// A line without an equals sign has no value, and the name ends at the first one, so "d=two=2"
// gives "two=2". The text overload takes both LF and CR LF but joins with CR LF, without a final
// line break.
TEST(QorStringsLists, ValuesAsTextKeepsTrimmedNonBlankValues) {
  const TStringList list{"a= one ", "b=", "no value", "c=  ", "d=two=2"};
  EXPECT_EQ(ValuesAsText(&list), "one\r\ntwo=2");
  EXPECT_EQ(ValuesAsText(nullptr), "");
  EXPECT_EQ(ValuesAsText("a= one \r\nb=\nd=two=2\r\n"), "one\r\ntwo=2");
  EXPECT_EQ(ValuesAsText(""), "");
}

// The steps build on each other: each call works on the list the previous one left. A null list is
// accepted and ignored.
TEST(QorStringsLists, InPlaceItemChanges) {
  TStringList list{" Ab ", "\tC-D\r", ""};
  TrimStrings(list);
  EXPECT_THAT(Lines(list), ElementsAre("Ab", "C-D", ""));
  LowerCase(list);
  EXPECT_THAT(Lines(list), ElementsAre("ab", "c-d", ""));
  Replace(&list, "-", "+");
  EXPECT_THAT(Lines(list), ElementsAre("ab", "c+d", ""));
  Replace(nullptr, "-", "+");
}

// Only neighbours are compared, so "a", "b", "a" stays whole; a full removal needs equal lines
// side by side first. An empty last line is dropped as well.
TEST(QorStringsLists, DeleteAdjacentDuplicatesKeepsOneOfEachRun) {
  const struct {
    TStringList list;
    Items kept;
  } cases[] = {
      {{"a", "a", "b", ""}, {"a", "b"}},
      {{"a", "b", "a"}, {"a", "b", "a"}},
      {{"x", "x", "x"}, {"x"}},
      {{"", ""}, {}},
      {{"A", "a"}, {"A", "a"}},  // exact comparison
      {{}, {}},
  };
  // Each row is copied because the table is const and the function edits the list it is given.
  for (auto c : cases) {
    DeleteAdjacentDuplicates(c.list);
    EXPECT_EQ(Lines(c.list), c.kept);
  }
}

}  // namespace
