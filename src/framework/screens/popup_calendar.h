#pragma once

#include <QFrame>
#include "ground/values/qor_variant.h"
#include <functional>
#include <string>

#include "ground/values/tdatetime.h"

class QCalendarWidget;
class QPushButton;

// A small window with a month calendar, a Today and a Clear button. Its date
// is -1 for no date; a day the clerk moves to with the keys becomes its date. A day click, Today or Clear closes it,
// accepting, and then runs the matching event.
class TQORFormPopupCalendar : public QFrame {
 public:
  explicit TQORFormPopupCalendar(QWidget* owner = nullptr);

  // The calendar's date as a date variant.
  Variant GetValue() const;
  // No date for an empty value or a text of blanks and separators only;
  // today's date for a value that is no date.
  void SetValue(const Variant& value);
  // The date in the short date format; empty for no date.
  std::string GetDisplayDate() const;
  void SetDisplayDate(const std::string& text);
  void SetCalendarDate(TDateTime date);
  TDateTime CalendarDate() const { return FDate; }

  QCalendarWidget* Calendar;
  QPushButton* TodayButton;
  QPushButton* ClearButton;

  std::function<void()> OnTodayClick;
  std::function<void()> OnDayClick;
  std::function<void()> OnClearClick;
  // Runs when a day click, Today or Clear closes the window.
  std::function<void()> OnCloseUp;

 private:
  void CloseAccepting(const std::function<void()>& event);

  TDateTime FDate = -1;
  // The calendar shows a date set, not one the clerk moved to.
  bool FSettingDate = false;
};
