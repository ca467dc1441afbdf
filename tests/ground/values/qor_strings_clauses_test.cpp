/*
 * Checks the helpers that grow a list or SQL condition piece by piece, and the numbered inserts
 * used for messages. The clause functions append to a string passed by reference, so a caller
 * starts with an empty string and calls them once per item. They differ in how they treat empty or
 * blank items, which is what the tables pin down.
 */
#include "ground/values/qor_strings_clauses.h"

#include <gtest/gtest.h>

#include "ground/values/qor_strings_message.h"

namespace {

// CommaAdd looks at the text alone, so adding an empty item to "a" still gives "a,".
// SeparatorConcat puts its separator in when both sides are non-empty.
TEST(QorStringsClauses, CommaAndSeparatorConcatenation) {
  const struct {
    const char* text;
    const char* item;
    const char* commaAdded;
    const char* concatenated;  // SeparatorConcat with " / "
  } cases[] = {
      {"", "a", "a", "a"}, {"a", "b", "a,b", "a / b"},    {"a", "", "a,", "a"},
      {"", "", "", ""},    {"a,", "b", "a,,b", "a, / b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.item);
    std::string text = c.text;
    CommaAdd(text, c.item);
    EXPECT_EQ(text, c.commaAdded);
    text = c.text;
    SeparatorConcat(text, c.item, " / ");
    EXPECT_EQ(text, c.concatenated);
  }
}

TEST(QorStringsClauses, SeparatorAddWrapsTheClauseSoFar) {
  std::string clause;
  SeparatorAdd(clause, "a=1", " or ", "(", ")");  // an empty clause ignores prefix and suffix
  EXPECT_EQ(clause, "a=1");
  SeparatorAdd(clause, "b=2", " or ", "(", ")");
  EXPECT_EQ(clause, "(a=1 or b=2)");
  SeparatorAdd(clause, "c=3", " or ");
  EXPECT_EQ(clause, "(a=1 or b=2) or c=3");
}

// Blank conditions add neither text nor " and ", so callers may pass optional ones freely. Kept
// conditions retain their outer blanks.
TEST(QorStringsClauses, SeparatorAddANDSkipsBlankConditions) {
  std::string where;
  for (const char* condition : {"", "  ", " year=2004", "\t", "paid='N' "}) SeparatorAddAND(where, condition);
  EXPECT_EQ(where, " year=2004 and paid='N' ");
}

// The item is tested for blankness before formatting; otherwise an empty city would leave
// "city=''" in the clause. Each %1 in the pattern receives the same item.
TEST(QorStringsClauses, SeparatorAddFmtFormatsNonBlankItems) {
  std::string where;
  SeparatorAddFmt(where, "  ", "name='%1'", " and ");
  EXPECT_EQ(where, "");
  SeparatorAddFmt(where, "SMITH", "name='%1'", " and ");
  SeparatorAddFmt(where, "", "city='%1'", " and ");
  SeparatorAddFmt(where, "2004", "year=%1 or year>%1", " and ");
  EXPECT_EQ(where, "name='SMITH' and year=2004 or year>2004");
}

// An insert without an argument stays as written, while an empty argument replaces its insert.
// "%%" gives one percent sign, and a percent sign followed by neither a digit nor another one
// stays. All digits count, so "%10" is the tenth argument, not the first followed by 0.
TEST(QorStringsMessage, NumberedInserts) {
  const struct {
    const char* pattern;
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {"Welcome to %1", {"QV"}, "Welcome to QV"},
      {"Your program can be updated from %1 to %2.  Would you like to update your program now?",
       {"1.0", "2.0"},
       "Your program can be updated from 1.0 to 2.0.  Would you like to update your program now?"},
      {"%2 before %1", {"a", "b"}, "b before a"},
      {"100%% of %1", {"tax"}, "100% of tax"},
      {"line one\r\nline %1\n", {"two"}, "line one\r\nline two\n"},
      {"%1%1", {"x"}, "xx"},
      {"%1 and %3", {"a"}, "a and %3"},
      {"[%1]", {""}, "[]"},
      {"50% off", {}, "50% off"},
      {"end %", {}, "end %"},
      {"%10", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "ten"}, "ten"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatStringMessage(c.pattern, c.args), c.message);
  }
}

}  // namespace
