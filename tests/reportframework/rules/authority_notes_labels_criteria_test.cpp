/*
 * Checks how the state of three report criteria pages becomes parameter lines, SQL conditions and
 * readable text. Each test fills a plain state structure, passes it to the rule functions and
 * compares the result exactly, blanks included. The small helpers collect the written lines into a
 * vector, so their order is checked as well. Much of the expected text turns on empty, hidden or
 * malformed choices.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "reportframework/rules/mailing_label_criteria.h"
#include "reportframework/rules/notes_criteria.h"
#include "reportframework/rules/within_authority_criteria.h"
#include "support/reportframework/rules/list_lines.h"

namespace {

std::vector<std::string> AuthorityLines(const TWithinAuthorityState& state) {
  TStringList lines;
  AddWithinAuthorityLines(state, lines);
  return Lines(lines);
}

TEST(WithinAuthorityLines, AllSelectedOrEveryAuthority) {
  // With all taxes chosen, the listed IDs go out as ALLAUTHORITIES; otherwise only the selected
  // ones go out, as TaxIDList_In. Without an authority a line appears only when all levies are
  // shown, and the full list then ends in a slash. A blank authority counts as none.
  struct Case {
    const char* authority;
    bool allTaxes;
    bool showAllLevies;
    std::vector<std::string> expected;
  } cases[] = {
      {"COUNTY", true, false, {"ALLAUTHORITIES=11/12/13"}},
      {"COUNTY", false, false, {"TaxIDList_In=11/13"}},
      {"", true, true, {"ALLAUTHORITIES=11/12/13/"}},
      {"", false, true, {"TaxIDList_In=11/13"}},
      {"  ", true, false, {}},
  };
  for (const Case& c : cases) {
    TWithinAuthorityState state;
    state.Authority = c.authority;
    state.AllTaxes = c.allTaxes;
    state.ShowAllLevies = c.showAllLevies;
    // Both lists are the same in each case, so only the authority and the two flags decide the
    // line.
    state.ListedTaxIDs = {"11", "12", "13"};
    state.SelectedTaxIDs = {"11", "13"};
    EXPECT_EQ(AuthorityLines(state), c.expected) << "'" << c.authority << "' all " << c.allTaxes;
  }
  TWithinAuthorityState empty;
  empty.Authority = "COUNTY";
  EXPECT_TRUE(AuthorityLines(empty).empty()) << "an authority without levies writes no line";
  empty.AllTaxes = false;
  EXPECT_TRUE(AuthorityLines(empty).empty()) << "nothing selected writes no line";
}

TEST(WithinAuthorityLines, OnlyWholeNumberTaxIDsPass) {
  EXPECT_EQ(WholeTaxIDList("11/12/13"), "11/12/13");
  EXPECT_EQ(WholeTaxIDList("11/12/13/"), "11/12/13/");
  // The text splits at the slashes and each piece is trimmed and tested by itself: "11" and " 13 "
  // pass, while "0) or (1=1" and "x" drop out. Quotes, signs and decimal points fail too, as the
  // next line shows.
  EXPECT_EQ(WholeTaxIDList("11/0) or (1=1/ 13 /x"), "11/13");
  EXPECT_EQ(WholeTaxIDList("'12'/-4/1.5"), "");
  // Positions follow the order of the text, not of the list: 13 is at index 2 and 11 at index 0,
  // while 99 and abc are skipped.
  EXPECT_EQ(TaxIDListPositions("13/99/11/abc", {"11", "12", "13"}), (std::vector<int>{2, 0}))
      << "an ID no longer listed is ignored";
}

TNotesState Notes() {
  return TNotesState{};
}

TEST(NotesCriteria, DefaultsRestrictNothing) {
  TNotesState state = Notes();
  EXPECT_EQ(NotesSQL(state), "");
  EXPECT_EQ(NotesEnglish(state), "");
  TStringList lines;
  AddNotesLines(state, lines);
  // The four text slots are joined by "&" even when empty, which gives three of them. The alert
  // and secured lines are missing until a choice is made.
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"NOTECATEGORIES_IN=", "NOTES_IN=&&&", "SOURCEAPPS_IN="}));
  state.Apps = {false, false, false, false};
  EXPECT_EQ(NotesSQL(state), "") << "no application checked is no condition either";
  // The secured choice reaches the SQL only beside other conditions, as in the "others" case of
  // the next test, but the readable text shows it either way.
  state.Secured = 'N';
  EXPECT_EQ(NotesSQL(state), "") << "the secured choice alone restricts nothing";
  EXPECT_EQ(NotesEnglish(state), " Secure = 'N'");
}

TEST(NotesCriteria, ConditionsAndTheirReadableLines) {
  struct Case {
    const char* name;
    TNotesState state;
    const char* sql;
    const char* english;
  };
  TNotesState anyTexts = Notes();
  anyTexts.Categories = {"GEN"};
  // Empty slots are skipped in the condition. The quote in O'Hara is doubled in the SQL and left
  // single in the readable text.
  anyTexts.Texts = {"dog", "", "O'Hara", ""};
  TNotesState allTexts = anyTexts;
  // Clearing the copied category leaves the text condition alone, so this case shows the joining
  // word change from "or" to "and".
  allTexts.Categories.clear();
  allTexts.MatchAll = true;
  TNotesState others = Notes();
  others.CreatedBy = " CLERK1 ";
  // Each position stands for one application: the first is WG and the last JX, while the middle
  // two appear as RZ and YB in the next test.
  others.Apps = {true, false, false, true};
  others.Alert = 'Y';
  others.Secured = 'N';
  TNotesState hostile = Notes();
  // Only the first eight characters of the key remain, and its quote is doubled, so the whole key
  // stays inside one literal. The second key is unaffected.
  hostile.Categories = {"A') or (1=1", "B"};
  Case cases[] = {
      {"category and two texts, any", anyTexts,
       " NoteCategory in ('GEN')  and ( text containing 'dog' or  text containing 'O''Hara')",
       " Note Category in ('GEN') \r\n Note Contents text containing dog or O'Hara"},
      {"texts, all", allTexts, "( text containing 'dog' and  text containing 'O''Hara')",
       " Note Contents text containing dog and O'Hara"},
      {"user, applications, alert, secured", others,
       " CreateUser = 'CLERK1' and  SourceApp in ('WG','JX') and  Alert = 'Y' and  IsSecureYN = 'N'",
       " Created By = CLERK1\r\n Application Source in ('WG','JX')\r\n Alert = 'Y'\r\n Secure = 'N'"},
      {"category keys as literals of their domain", hostile, " NoteCategory in ('A'') or (','B') ", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NotesSQL(c.state), c.sql) << c.name;
    // A null text means that the case checks the SQL only.
    if (c.english) {
      EXPECT_EQ(NotesEnglish(c.state), c.english) << c.name;
    }
  }
}

TEST(NotesCriteria, LinesOfEveryChoice) {
  TNotesState state = Notes();
  state.Categories = {"GEN", "LEGAL"};
  // Unlike the SQL, the line keeps empty slots in place: a, nothing, c, nothing becomes "a&&c&".
  state.Texts = {"a", "", "c", ""};
  state.Apps = {false, true, true, false};
  state.Alert = 'N';
  state.Secured = 'Y';
  TStringList lines;
  AddNotesLines(state, lines);
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"NOTECATEGORIES_IN='GEN','LEGAL'", "NOTES_IN=a&&c&", "ALERTYN_IN=N",
                                                    "SECUREDYN_IN=Y", "SOURCEAPPS_IN=RZ&YB"}));
}

std::vector<std::string> LabelLines(const TMailingLabelState& state) {
  TStringList lines;
  AddMailingLabelLines(state, lines);
  return Lines(lines);
}

TEST(MailingLabelCriteria, CategoryLinesAndAddressBoxes) {
  TMailingLabelState state;
  // Each category list is written twice, once quoted and once plain. An empty list still writes
  // both lines, so the indexes used below stay valid.
  state.AlwaysCodes = {"OWNER", "TBILL"};
  EXPECT_EQ(LabelLines(state),
            (std::vector<std::string>{"Category_Always2='OWNER','TBILL'", "Category_Always=OWNER,TBILL",
                                      "Category_IfDiff2=", "Category_IfDiff=", "StartingColumn=1", "SKIPDUPS=TRUE",
                                      "SKIPBLANKADDR=FALSE"}));
  state.AlwaysCodes.clear();
  state.IfDiffCodes = {"TBILL"};
  state.PrintBlankAddr = true;
  EXPECT_EQ(LabelLines(state)[1], "Category_Always=");
  EXPECT_EQ(LabelLines(state)[2], "Category_IfDiff2='TBILL'");
  EXPECT_EQ(LabelLines(state)[6], "SKIPBLANKADDR=TRUE");
  // PrintBlankAddr is still true here, so the second check shows that being hidden outweighs the
  // box's value.
  state.SkipDupShown = false;
  state.BlankAddrShown = false;
  EXPECT_EQ(LabelLines(state)[5], "SKIPDUPS=FALSE") << "hidden boxes write FALSE";
  EXPECT_EQ(LabelLines(state)[6], "SKIPBLANKADDR=FALSE");

  // A code chosen in both lists is written only as "always".
  state.AlwaysCodes = {"ADDR"};
  state.IfDiffCodes = {"ADDR", "TBILL"};
  const std::vector<std::string> both = LabelLines(state);
  EXPECT_EQ(both[1], "Category_Always=ADDR");
  EXPECT_EQ(both[2], "Category_IfDiff2='TBILL'");
  EXPECT_EQ(both[3], "Category_IfDiff=TBILL");
}

TEST(MailingLabelCriteria, StartingLabelCountsDownTheColumns) {
  // Labels are numbered down each column, so the result is (column - 1) * rows + row: row 3 of
  // column 2 with 10 rows gives 10 + 3 = 13. A row that is no number counts as 0, which makes the
  // last case 10.
  struct Case {
    const char* row;
    const char* column;
    int rows;
    int expected;
  } cases[] = {{"1", "1", 10, 1}, {"10", "3", 10, 30}, {"3", "2", 10, 13}, {"x", "2", 10, 10}};
  for (const Case& c : cases) {
    TMailingLabelState state;
    state.RowText = c.row;
    state.ColumnText = c.column;
    state.LabelRows = c.rows;
    EXPECT_EQ(LabelLines(state)[4], "StartingColumn=" + std::to_string(c.expected)) << c.row << "," << c.column;
  }
}

TEST(MailingLabelCriteria, RowAndColumnChecks) {
  // The lower bound is applied before the upper one, and the later message wins: -3 is first
  // raised to 1, then cut to the bound 0 and reported as too great.
  struct Case {
    const char* text;
    int bound;
    int value;
    const char* message;
  } cases[] = {
      {"0", 10, 1, "Row Number may not be less than one"},
      {"11", 10, 10, "Row Number may not be greater than 10"},
      {"-3", 0, 0, "Row Number may not be greater than 0"},
      {"5", 10, 5, ""},
  };
  for (const Case& c : cases) {
    const TLabelPositionCheck check = CheckLabelPosition(c.text, c.bound, "Row Number");
    EXPECT_EQ(check.Value, c.value) << c.text;
    EXPECT_EQ(check.Message, c.message) << c.text;
  }
  // Text that is no number throws here, whereas the starting label above treats it as 0.
  EXPECT_THROW(CheckLabelPosition("two", 10, "Row Number"), std::invalid_argument);
}

TEST(MailingLabelCriteria, CategoryListsLeaveOwnerOutOfIfDifferent) {
  // The two lists run in parallel: a code and its description share an index.
  TStringList codes, descriptions;
  for (const char* code : {"AGENT", "OWNER", "TBILL"}) {
    codes.Add(code);
    descriptions.Add(std::string(code) + " name");
  }
  TMailingLabelCategories all = MailingLabelCategories(codes, descriptions, "");
  EXPECT_EQ(Lines(all.AlwaysCodes), (std::vector<std::string>{"AGENT", "OWNER", "TBILL"}));
  EXPECT_EQ(Lines(all.IfDiffDescriptions), (std::vector<std::string>{"AGENT name", "TBILL name"}));
  // The index counts within the if-different list, where OWNER is missing: TBILL is at 1 there,
  // not at 2 as among all codes. It becomes 0 when AGENT is filtered out, and -1 when TBILL is not
  // allowed.
  EXPECT_EQ(all.TBillIndex, 1);
  TMailingLabelCategories some = MailingLabelCategories(codes, descriptions, "OWNER&TBILL");
  EXPECT_EQ(Lines(some.AlwaysCodes), (std::vector<std::string>{"OWNER", "TBILL"}));
  EXPECT_EQ(Lines(some.IfDiffCodes), (std::vector<std::string>{"TBILL"}));
  EXPECT_EQ(some.TBillIndex, 0);
  EXPECT_EQ(MailingLabelCategories(codes, descriptions, "OWNER").TBillIndex, -1);
}

}  // namespace
