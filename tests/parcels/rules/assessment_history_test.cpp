/*
 * Checks how assessment rows become the columns of the history display: which rows are picked, how
 * they are labelled, when the current year appears and when its values are masked. Most tests pass
 * the rows of ThreeYears with fixed dates to BuildAssessmentHistory and read the result back with
 * Row, one line across all columns. Expected lists therefore run from the current year on the left
 * to older years, with blank columns at the end. Never and Year2025 tell the builder which years
 * are tentative.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ground/values/tdatetime.h"
#include "parcels/rules/assessment_history.h"

namespace {

using Texts = std::vector<std::string>;

// Fields not set here keep their defaults; a test that needs more fills them in afterwards.
TAssessmentValue Value(int32_t year, int month, int day, int32_t assessed) {
  TAssessmentValue value;
  value.TaxYear = year;
  value.AsOfDate = EncodeDate(year, month, day);
  value.Assessed = assessed;
  value.AdminFee = "N";
  return value;
}

// 2023 certified, changed and final; 2024 one row; 2025 one row.
std::vector<TAssessmentValue> ThreeYears() {
  // The rows go in oldest first, while the history is expected newest first. 2023 has three rows,
  // so the first, middle and last row of a year can be told apart by their amounts.
  return {Value(2023, 3, 1, 100), Value(2023, 6, 1, 110), Value(2023, 12, 1, 120), Value(2024, 3, 1, 200),
          Value(2025, 3, 1, 300)};
}

// One row of the history: the text of every column.
Texts Row(const TAssessmentHistory& history, TAssessmentRow row) {
  Texts texts;
  for (const auto& column : history.Columns) texts.push_back(column[row]);
  return texts;
}

bool Never(int32_t) { return false; }
bool Year2025(int32_t year) { return year == 2025; }

// 15 June lies after both 1 March and the display date, so with this date the current year always
// shows.
const TDateTime June2025 = EncodeDate(2025, 6, 15);
const TDateTime DisplayDate = EncodeDate(2025, 2, 20);

TEST(AssessmentHistory, TheChoicesPickTheRowsAndKindsNewestFirst) {
  // The previous list has a column per row shown, the current year's included, and at least three.
  struct Case {
    const char* name;
    // The values are, in order, the first year to show (0 for no limit), certified, final and full
    // history.
    TAssessmentChoices choices;
    Texts years;
    Texts kinds;
    Texts assessed;
  };
  // The first row of a year is "CVR", the last "Final", and one between them "History"; a year's
  // only row is both, "CVR\Final". Certified and final together pick 100 and 120 of 2023 and leave
  // out 110. The number of columns is one for the current year plus the rows shown, at least
  // three: final only shows 3 rows and has 1 + 3 = 4 columns, full history shows 5 and has 6.
  const Case cases[] = {
      {"final only", {0, false, true, false}, {"2025", "2024", "2023", ""},
       {"CVR\\Final", "CVR\\Final", "Final", ""}, {"$300", "$200", "$120", ""}},
      {"certified and final", {0, true, true, false}, {"2025", "2024", "2023", "2023", ""},
       {"CVR\\Final", "CVR\\Final", "Final", "CVR", ""}, {"$300", "$200", "$120", "$100", ""}},
      {"certified only", {0, true, false, false}, {"2025", "2024", "2023", ""},
       {"CVR\\Final", "CVR\\Final", "CVR", ""}, {"$300", "$200", "$100", ""}},
      {"full history", {0, false, false, true}, {"2025", "2024", "2023", "2023", "2023", ""},
       {"CVR\\Final", "CVR\\Final", "Final", "History", "CVR", ""}, {"$300", "$200", "$120", "$110", "$100", ""}},
      {"start year 2024", {2024, false, true, false}, {"2025", "2024", "", ""},
       {"CVR\\Final", "CVR\\Final", "", ""}, {"$300", "$200", "", ""}},
      {"start year after every row", {2030, false, true, true}, {"2025", "", "", ""}, {"", "", "", ""},
       {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TAssessmentHistory history = BuildAssessmentHistory(ThreeYears(), June2025, DisplayDate, c.choices, Never, false);
    // The start year does not move the latest year: even with 2030 the first column is headed
    // 2025, but holds no values.
    EXPECT_EQ(history.LatestYear, 2025);
    EXPECT_EQ(Row(history, arYear), c.years);
    EXPECT_EQ(Row(history, arKind), c.kinds);
    EXPECT_EQ(Row(history, arAssessed), c.assessed);
    EXPECT_FALSE(history.TentativeHidden);
  }
}

TEST(AssessmentHistory, TheCurrentYearIsAbsentBeforeItsDatesAndMaskedWhileTentative) {
  // Default choices act as final only: 2023 shows its last row, $120.
  const TAssessmentChoices finalOnly;
  struct Case {
    const char* name;
    TDateTime today;
    bool viewTentative;
    int32_t latest;
    Texts years;
    Texts kinds;
    Texts assessed;
    bool hidden;
  };
  // On 10 February both 1 March and the display date are still ahead, so 2025 is missing and 2024
  // leads. The display date itself, 20 February, already counts. A user allowed to view sees $300,
  // but the kind still reads "CVR\Tent".
  const Case cases[] = {
      {"before 1 March and the display date", EncodeDate(2025, 2, 10), false, 2024, {"2024", "2023", "", ""},
       {"CVR\\Final", "Final", "", ""}, {"$200", "$120", "", ""}, false},
      {"from the display date", EncodeDate(2025, 2, 20), false, 2025, {"2025", "2024", "2023", ""},
       {"CVR\\Tent", "CVR\\Final", "Final", ""}, {"****", "$200", "$120", ""}, true},
      {"after 1 March", June2025, false, 2025, {"2025", "2024", "2023", ""}, {"CVR\\Tent", "CVR\\Final", "Final", ""},
       {"****", "$200", "$120", ""}, true},
      {"allowed to view", June2025, true, 2025, {"2025", "2024", "2023", ""}, {"CVR\\Tent", "CVR\\Final", "Final", ""},
       {"$300", "$200", "$120", ""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TAssessmentHistory history =
        BuildAssessmentHistory(ThreeYears(), c.today, DisplayDate, finalOnly, Year2025, c.viewTentative);
    EXPECT_EQ(history.LatestYear, c.latest);
    EXPECT_EQ(Row(history, arYear), c.years);
    EXPECT_EQ(Row(history, arKind), c.kinds);
    EXPECT_EQ(Row(history, arAssessed), c.assessed);
    EXPECT_EQ(history.TentativeHidden, c.hidden);
    // The mask also covers amounts the row never set, such as the swamp amount, while the as-of
    // date is left blank.
    if (c.hidden) {
      EXPECT_EQ(history.Columns[0][arSwampAmount], TentativeMask);
      EXPECT_EQ(history.Columns[0][arAsOfDate], "");
    }
  }
}

TEST(AssessmentHistory, MaskedRowsOfOneYearShareTheirColumn) {
  std::vector<TAssessmentValue> rows = ThreeYears();
  // Two tentative rows of 2025 give a single masked column. Both still count for the width: 6 rows
  // shown give 1 + 6 = 7 columns, so two stay blank at the end.
  rows.push_back(Value(2025, 5, 1, 310));
  const TAssessmentHistory history =
      BuildAssessmentHistory(rows, June2025, DisplayDate, {0, false, false, true}, Year2025, false);
  EXPECT_EQ(Row(history, arYear), (Texts{"2025", "2024", "2023", "2023", "2023", "", ""}));
  EXPECT_EQ(Row(history, arAssessed), (Texts{"****", "$200", "$120", "$110", "$100", "", ""}));
}

TEST(AssessmentHistory, WithoutRowsOfTheLatestYearTheEarlierOnesStartInThePreviousList) {
  const std::vector<TAssessmentValue> rows = {Value(2023, 3, 1, 100), Value(2024, 3, 1, 200)};
  // 2025 is the latest year by date alone. Its column keeps the year but has no amount, and 2024
  // is not moved up into it.
  const TAssessmentHistory history = BuildAssessmentHistory(rows, June2025, DisplayDate, {}, Never, false);
  EXPECT_EQ(Row(history, arYear), (Texts{"2025", "2024", "2023", ""}));
  EXPECT_EQ(Row(history, arAssessed), (Texts{"", "$200", "$100", ""}));
}

TEST(AssessmentHistory, ValuesShowInTheirFormats) {
  TAssessmentValue value = Value(2024, 3, 1, 83217);
  value.ChangeReason = "BOR";
  value.EqualizationFactor = 1;
  value.Equalized = 1234567;
  value.Taxable = 0;
  value.HomesteadPercent = 40;
  value.TaxExemptionCode = "PRE";
  value.HomesteadDate = EncodeDate(2010, 5, 1);
  value.TransferPercent = 12.5;
  value.PropertyClass = "401";
  value.School = "33020";
  value.DescribedAcres = Currency::Parse("12.5");
  value.AdminFee = "YES";
  value.SwampCode = "SW";
  value.SwampExemption = 1500;
  // Column 0 belongs to 2025, which has no row here, so the 2024 value stands in column 1.
  const TAssessmentColumn column =
      BuildAssessmentHistory({value}, June2025, DisplayDate, {}, Never, false).Columns[1];
  // The factor has five decimals, percentages four and acres three. A zero amount shows as "$0",
  // and the one empty text is a field left unset above. As the whole column is compared, the order
  // of the rows is fixed too.
  const Texts expected = {"2024",     "03/01/2024", "CVR\\Final", "BOR",        "$83,217",  "1.00000",  "$1,234,567",
                          "$0",       "40.0000%",   "PRE",        "05/01/2010", "",         "12.5000%", "401",
                          "33020",    "12.500",     "Y",          "SW",         "$1,500"};
  EXPECT_EQ(Texts(column.begin(), column.end()), expected);
  // Any case of Y or YES counts as yes; an empty or unknown text counts as no.
  for (const char* yes : {"Y", "y", "YES", "Yes"}) EXPECT_EQ(AdminFeeText(yes), "Y") << yes;
  for (const char* no : {"N", "", "NO", "X"}) EXPECT_EQ(AdminFeeText(no), "N") << no;
  EXPECT_EQ(AssessmentRowCaptions()[arSwampAmount], "SWAMP Amount");
}

}  // namespace
