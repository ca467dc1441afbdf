/*
 * Checks the calendar's date rules without a form: the 42-cell month sheet, the captions, stepping
 * by months, and the passage between a box's text and a date. Expected values are fixed, and
 * today's date is handed in, so no result depends on the clock.
 */
#include "ui/controls/calendar_month.h"

#include <gtest/gtest.h>

#include "ground/values/null_values.h"

namespace {

TEST(CalendarMonth, SheetStartsOnSundayWithTheNeighbouringMonthsGreyed) {
  const struct {
    int year, month;
    TCalendarCell first, firstOfMonth, last;
    int firstOfMonthIndex;
  } cases[] = {
      // January 2007 starts on a Monday: Sunday December 31 leads.
      {2007, 1, {2006, 12, 31, false}, {2007, 1, 1, true}, {2007, 2, 10, false}, 1},
      // April 2007 starts on a Sunday: no leading days.
      {2007, 4, {2007, 4, 1, true}, {2007, 4, 1, true}, {2007, 5, 12, false}, 0},
      // February 2015 starts on a Sunday and fills four rows exactly.
      {2015, 2, {2015, 2, 1, true}, {2015, 2, 1, true}, {2015, 3, 14, false}, 0},
      // March 2008 starts on a Saturday.
      {2008, 3, {2008, 2, 24, false}, {2008, 3, 1, true}, {2008, 4, 5, false}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(MonthYearCaption(c.year, c.month));
    const TCalendarSheet sheet = MonthSheet(c.year, c.month);
    const auto same = [](const TCalendarCell& a, const TCalendarCell& b) {
      return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Active == b.Active;
    };
    EXPECT_TRUE(same(sheet[0], c.first));
    EXPECT_TRUE(same(sheet[static_cast<size_t>(c.firstOfMonthIndex)], c.firstOfMonth));
    // The sheet has six rows of seven whatever the month. February 2015 fills cells 0 to 27, so
    // the last 14 cells run to March 14.
    EXPECT_TRUE(same(sheet[41], c.last));
  }
}

TEST(CalendarMonth, CaptionsAndMonthSteps) {
  EXPECT_EQ(MonthYearCaption(2007, 1), "January, 2007");
  EXPECT_THROW(LongMonthName(13), std::out_of_range);
  const struct {
    int year, month, delta, newYear, newMonth;
  } steps[] = {{2007, 12, 1, 2008, 1}, {2007, 1, -1, 2006, 12}, {2007, 5, 12, 2008, 5}, {2007, 5, -12, 2006, 5}};
  for (const auto& s : steps) {
    int year = s.year, month = s.month;
    // Year and month are changed in place, so the step works on copies of the row's values.
    StepMonth(year, month, s.delta);
    EXPECT_EQ(year, s.newYear);
    EXPECT_EQ(month, s.newMonth);
  }
}

TEST(CalendarMonth, PopupValueRules) {
  // Text that can't be read falls back to this day, while blanks and separators alone count as no
  // date.
  const TDateTime today = EncodeDate(2026, 12, 13);
  const struct {
    const char* text;
    TDateTime date;
  } cases[] = {
      {"", NullDate},     {"  / / ", NullDate}, {"--", NullDate}, {"01/05/2007", EncodeDate(2007, 1, 5)},
      {"rubbish", today},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PopupDateFromText(c.text, today), c.date);
  }
  EXPECT_EQ(PopupTextFromDate(NullDate), "");
  // Day 0 is a real date here, distinct from NullDate, which gives empty text; only the day before
  // it comes back empty.
  EXPECT_EQ(PopupTextFromDate(0), "12/30/1899");
  EXPECT_EQ(TextAfterCalendar("12/29/1899"), "");
  EXPECT_EQ(TextAfterCalendar("12/30/1899"), "12/30/1899");
  EXPECT_EQ(TextAfterCalendar("01/05/2007"), "01/05/2007");
}

}  // namespace
