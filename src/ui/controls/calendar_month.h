#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ground/values/tdatetime.h"

// The month sheet of the pop-up calendar and the value rules of the date
// edit's pop-up. Widget-free.

// One cell of the 6 x 7 day grid (Sunday first).
struct TCalendarCell {
  int Year = 0;
  int Month = 0;
  int Day = 0;
  bool Active = false;  // a day of the shown month
};

using TCalendarSheet = std::array<TCalendarCell, 42>;

// The 42 cells of a month: the last days of the previous month before the
// 1st (none when the 1st is a Sunday), the month's days, then the next
// month's 1, 2, ... to the end of row 6.
TCalendarSheet MonthSheet(int year, int month);

// "January" to "December"; raises std::out_of_range outside 1 to 12.
std::string_view LongMonthName(int month);
// "January, 2007".
std::string MonthYearCaption(int year, int month);

// The month moved by delta months, across years.
void StepMonth(int& year, int& month, int delta);

// The pop-up's date for a text: the null date for a text that is empty or
// made only of one of the characters blank . / * - +; otherwise the text read
// as a date, and `today` when it is none.
TDateTime PopupDateFromText(std::string_view text, TDateTime today);
// The text of the pop-up's date: empty for the null date, else the short date.
std::string PopupTextFromDate(TDateTime date);
// The edit's text after the calendar closed: the blank date 12/29/1899 shows
// as nothing.
std::string TextAfterCalendar(const std::string& text);
