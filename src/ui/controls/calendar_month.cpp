#include "ui/controls/calendar_month.h"

#include <stdexcept>

#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/regional_formats.h"
#include "ground/values/text_basics.h"

TCalendarSheet MonthSheet(int year, int month) {
  TCalendarSheet cells;
  const int leading = DayOfWeek(EncodeDate(year, month, 1)) - 1;  // Sunday: none
  const TDateTime first = EncodeDate(year, month, 1) - leading;
  for (int i = 0; i < 42; ++i) {
    const DateParts day = DecodeDate(first + i);
    cells[static_cast<size_t>(i)] = {day.year, day.month, day.day, day.month == month && day.year == year};
  }
  return cells;
}

std::string_view LongMonthName(int month) {
  static constexpr std::string_view names[] = {"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
  if (month < 1 || month > 12) throw std::out_of_range("Month must be 1 to 12");
  return names[month - 1];
}

std::string MonthYearCaption(int year, int month) {
  return std::string(LongMonthName(month)) + ", " + std::to_string(year);
}

void StepMonth(int& year, int& month, int delta) {
  const int index = year * 12 + (month - 1) + delta;
  year = index / 12;
  month = index % 12 + 1;
}

TDateTime PopupDateFromText(std::string_view text, TDateTime today) {
  if (Trim(text).empty()) return NullDate;
  for (const char blankable : std::string_view(" ./*-+")) {
    std::string rest;
    for (const char ch : text)
      if (ch != blankable) rest += ch;
    if (Trim(rest).empty()) return NullDate;
  }
  TDateTime date = 0;
  return TryStrToDate(Trim(text), date) ? date : today;
}

std::string PopupTextFromDate(TDateTime date) {
  return IsNullDate(date) ? std::string() : FormatShortDate(date);
}

std::string TextAfterCalendar(const std::string& text) {
  if (Trim(text).empty()) return text;
  const bool blankDate = text.find("12") != std::string::npos && text.find("29") != std::string::npos &&
                         text.find("1899") != std::string::npos;
  return blankDate ? std::string() : text;
}
