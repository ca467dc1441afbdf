/*
 * Checks the functions that cut a text into pieces: by count, around a character or separator, or
 * by stripping one end. Some return the piece and leave their argument alone, while ExtractLeft,
 * DeleteLeft and SetPCharLength change the string they are given. The tables concentrate on a
 * missing separator, an empty text and counts beyond the length, where the functions differ most.
 */
#include "ground/values/qor_strings_pieces.h"

#include <gtest/gtest.h>

namespace {

// A negative count says how many characters to leave out at the other end: for "abc" and -1, Left
// drops the last character and Right the first. Counts beyond the length in either direction give
// the whole text or nothing.
TEST(QorStringsPieces, LeftAndRightByCount) {
  const struct {
    const char* text;
    int count;
    const char* left;
    const char* right;
  } cases[] = {
      {"abc", 2, "ab", "bc"},   {"abc", 0, "", ""},      {"abc", 3, "abc", "abc"},
      {"abc", 5, "abc", "abc"}, {"abc", -1, "ab", "bc"}, {"abc", -3, "", ""},
      {"abc", -5, "", ""},      {"", 2, "", ""},         {"", -1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.count));
    EXPECT_EQ(Left(c.text, c.count), c.left);
    EXPECT_EQ(Right(c.text, c.count), c.right);
  }
}

TEST(QorStringsPieces, PiecesAroundACharacter) {
  const struct {
    const char* text;
    // The type selects the overload: a char looks for that character, whereas an int would be
    // taken as a count.
    char ch;
    const char* left;      // Left: before the first
    const char* right;     // Right: after the last
    const char* rposLeft;  // RPosLeft: up to and including the last
  } cases[] = {
      {"a.b.c", '.', "a", "c", "a.b."}, {"abc", '.', "abc", "abc", ""}, {".abc", '.', "", "abc", "."},
      {"abc.", '.', "abc", "", "abc."}, {"", '.', "", "", ""},
  };
  // Without the character, Left and Right both return the whole text but RPosLeft returns nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Left(c.text, c.ch), c.left);
    EXPECT_EQ(Right(c.text, c.ch), c.right);
    EXPECT_EQ(RPosLeft(c.text, c.ch), c.rposLeft);
  }
}

// Positions count from 1, and 0 means not found. Matches may overlap, so "aa" in "aaa" is found at
// 2. An empty search text gives the length of the text.
TEST(QorStringsPieces, RPosFindsTheLastOccurrence) {
  const struct {
    const char* sub;
    const char* text;
    int position;
  } cases[] = {
      {"ab", "abxab", 4}, {"ab", "abxa", 1}, {"x", "abc", 0}, {"a", "", 0},
      {"abcd", "abc", 0}, {"aa", "aaa", 2},  {"", "abc", 3},  {"", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sub) + " in " + c.text);
    EXPECT_EQ(RPos(c.sub, c.text), c.position);
  }
}

// The first separator decides, so "a=b=c" splits into "a" and "b=c". Without one, the whole text
// is the left chunk and the right one is empty.
TEST(QorStringsPieces, ChunksAroundASeparator) {
  const struct {
    const char* text;
    const char* separator;
    const char* left;
    const char* right;
  } cases[] = {
      {"key=value", "=", "key", "value"},
      {"a=b=c", "=", "a", "b=c"},
      {"novalue", "=", "novalue", ""},
      {"=x", "=", "", "x"},
      {"a::b", "::", "a", ":b"},  // the text after the first character of the separator
      {"abc", "", "abc", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeftChunk(c.text, c.separator), c.left);
    EXPECT_EQ(RightChunk(c.text, c.separator), c.right);
  }
}

// The separators are a set of single characters, not one string. With " - " the text "12 - CITY"
// is cut at the first blank, and just that blank is consumed, leaving "- CITY".
TEST(QorStringsPieces, ExtractLeftConsumesOnePieceAndOneSeparator) {
  const struct {
    const char* text;
    const char* separators;
    const char* piece;
    const char* rest;
  } cases[] = {
      {"12 - CITY", " - ", "12", "- CITY"},
      {"12", " - ", "12", ""},
      {"a,b;c", ";,", "a", "b;c"},
      {",b", ",", "", "b"},
      {"", ",", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(ExtractLeft(text, std::string_view(c.separators)), c.piece);
    EXPECT_EQ(text, c.rest);
  }
  std::string text = "a|b|c";
  EXPECT_EQ(ExtractLeft(text, '|'), "a");
  EXPECT_EQ(text, "b|c");
  text = "abc";
  // Without a separator the whole text is the piece and the rest is empty, so repeated calls come
  // to an end.
  EXPECT_EQ(ExtractLeft(text, '|'), "abc");
  EXPECT_EQ(text, "");
}

TEST(QorStringsPieces, InPlaceTrimming) {
  std::string text = "000120";
  EXPECT_EQ(DeleteLeft(text, '0'), "120");
  EXPECT_EQ(text, "120");
  text = "xxx";
  EXPECT_EQ(DeleteLeft(text, 'x'), "");

  // The explicit length 7 keeps the NUL and the letters after it in the string; SetPCharLength
  // then cuts at the first NUL.
  text = std::string("abc\0def", 7);
  SetPCharLength(text);
  EXPECT_EQ(text, "abc");
  text = "abc";
  SetPCharLength(text);
  EXPECT_EQ(text, "abc");
}

// All leading zeros go, so "000" becomes empty rather than "0". Of several backslashes at the end,
// just one is removed.
TEST(QorStringsPieces, SingleCharacterStrippers) {
  const struct {
    const char* text;
    const char* withoutZeros;
    const char* withoutSlash;
  } cases[] = {
      {"000", "", "000"},
      {"00120", "120", "00120"},
      {"C:\\Data\\", "C:\\Data\\", "C:\\Data"},
      {"C:\\Data", "C:\\Data", "C:\\Data"},
      {"C:\\Data\\\\", "C:\\Data\\\\", "C:\\Data\\"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StripLeadingZeros(c.text), c.withoutZeros);
    EXPECT_EQ(RemoveTrailingSlashIfFound(c.text), c.withoutSlash);
  }
}

// A prefix is a run of lower-case letters directly followed by a capital. An underscore or digit
// in between leaves the name whole, as does a name without any capital.
TEST(QorStringsPieces, StripHungarianPrefix) {
  const struct {
    const char* name;
    const char* property;
  } cases[] = {
      {"edtOwnerName", "OwnerName"}, {"Label1", "Label1"}, {"cbo_Status", "cbo_Status"}, {"name", "name"}, {"", ""},
      {"cbo1Name", "cbo1Name"},      {"xY", "Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripHungarianPrefix(c.name), c.property);
  }
  // The result is limited to 999 characters: of the 1200 letters after the prefix, the last 201
  // are cut.
  EXPECT_EQ(StripHungarianPrefix("edt" + std::string(1200, 'A')), std::string(999, 'A'));
}

}  // namespace
