/*
 * Covers the unsorted string list in its three uses: as name=value pairs, as lines with attached
 * objects, and as one text split at line breaks. Pairs are not stored apart but read from and
 * written into the lines, so edits by name and by index act on the same content.
 */
#include "ground/values/string_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "string_list_lines.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

TEST(TStringList, NameValueAccess) {
  TStringList list{"Server=alpha", "Port=3050", "plain line", "Path=C:\\a=b", "=orphan"};
  EXPECT_EQ(list.Names(0), "Server");
  EXPECT_EQ(list.ValueFromIndex(0), "alpha");
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.ValueFromIndex(2), "");      // no "=": no value, not the line less its first character
  EXPECT_EQ(list.Values("Path"), "C:\\a=b");  // the first "=" separates
  EXPECT_EQ(list.Values("port"), "3050");     // names compare without regard to case
  EXPECT_EQ(list.Values("Missing"), "");
  EXPECT_EQ(list.IndexOfName("PATH"), 3);
  EXPECT_EQ(list.IndexOfName("plain line"), -1);  // a line without "=" has no name
  // The line "=orphan" has a name that is empty, unlike "plain line", which has none, though Names
  // gives empty text for both.
  EXPECT_EQ(list.IndexOfName(""), 4);
  EXPECT_EQ(list.IndexOf("PLAIN LINE"), 2);

  // The switch governs both the search by name and the search for whole lines.
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.Values("port"), "");
  EXPECT_EQ(list.IndexOf("PLAIN LINE"), -1);
}

TEST(TStringList, WritingAValueReplacesAddsOrDeletes) {
  TStringList list{"a=1", "b=2", "c=3"};
  list.SetObject(1, 42);
  list.SetValue("B", "20");  // replaced in place, written with the given name, object kept
  list.SetValue("d", "4");   // appended
  list.SetValue("a", "");    // deleted
  list.SetValue("zz", "");   // nothing to delete
  EXPECT_THAT(Lines(list), ElementsAre("B=20", "c=3", "d=4"));
  // Deleting a=1 moved the object's line from index 1 to 0, and the object moved along.
  EXPECT_EQ(std::any_cast<int>(list.Objects(0)), 42);

  list.SetValueFromIndex(1, "30");
  list.SetValueFromIndex(0, "");
  EXPECT_THAT(Lines(list), ElementsAre("c=30", "d=4"));
}

TEST(TStringList, LinesAndObjects) {
  TStringList list;
  int row = 7;
  EXPECT_EQ(list.Add("first"), 0);
  EXPECT_EQ(list.AddObject("second", &row), 1);
  EXPECT_FALSE(list.Objects(0).has_value());
  // The object is a std::any, so the cast must name the exact type stored, here int*.
  EXPECT_EQ(std::any_cast<int*>(list.Objects(1)), &row);
  list.SetString(0, "changed");
  list.Delete(1);
  EXPECT_THAT(Lines(list), ElementsAre("changed"));
  // One line is left after the deletion, so index 1 is already out of range.
  EXPECT_THROW(list.Strings(1), EStringListError);
  EXPECT_THROW(list.Delete(-1), EStringListError);
  list.Clear();
  EXPECT_TRUE(list.IsEmpty());
}

TEST(TStringList, TextEndsEveryLineWithCrLfAndReadsAnyLineBreak) {
  // CR LF counts as one break, and a break at the end closes the last line without opening an
  // empty one. So "a\r\n\r\nb" gives three lines, and a lone "\n" gives one empty line.
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\rc", {"a", "b", "c"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\n", {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The old line shows that SetText replaces the content, even when the text is empty.
    TStringList list{"old"};
    list.SetText(c.text);
    EXPECT_EQ(Lines(list), c.lines);
  }
  EXPECT_EQ((TStringList{"a", "", "b"}.Text()), "a\r\n\r\nb\r\n");
  EXPECT_EQ(TStringList().Text(), "");
  TStringList empty;
  empty.SetText("");
  EXPECT_THAT(Lines(empty), IsEmpty());
}

}  // namespace
