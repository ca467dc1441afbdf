#pragma once

#include <QFrame>
#include <QLabel>
#include <array>

#include "ui/controls/calendar_month.h"

class QToolButton;

// A caption of the calendar painted in its own colours (the pop-up window
// does not hand labels' palettes on).
class TCalendarLabel : public QLabel {
  Q_OBJECT

 public:
  TCalendarLabel(const QString& text, QColor textColour, QWidget* parent);

  void SetColours(QColor text, QColor background);  // an invalid background: transparent

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor FText;
  QColor FBackground;
};

// One day cell of the calendar: a day of the shown month in bold navy
// (week days) or maroon (weekends), a day of another month in light blue,
// the selected day inverted.
class TDayNumberLabel : public TCalendarLabel {
  Q_OBJECT

 public:
  TDayNumberLabel(bool weekend, QWidget* parent);

  void SetCell(const TCalendarCell& cell);
  const TCalendarCell& Cell() const { return FCell; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool value);

 signals:
  void Clicked(TDayNumberLabel* cell);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ApplyColours();

  bool FWeekend;
  bool FSelected = false;
  TCalendarCell FCell;
};

// The header: a gradient with the year and month arrows, "January, 2007"
// and the day names Sunday first.
class TQORCalendarHeaderPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TQORCalendarHeaderPanel(QWidget* parent);

  int Month() const { return FMonth; }
  int Year() const { return FYear; }
  void SetMonth(int value);
  void SetYear(int value);
  std::string Caption() const;

  // What an arrow does: the month or the year moved by delta.
  void StepMonths(int delta);

 signals:
  void MonthYearChanged(int month, int year);

 protected:
  // Clicks on the panel's own surface go no further.
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateCaption();

  int FMonth = 0;
  int FYear = 0;
  QLabel* FCaption;
};

// The 6 x 7 day grid with "Today: ..." and the Today and Clear buttons.
class TQORCalendarDayPanel : public QWidget {
  Q_OBJECT

 public:
  explicit TQORCalendarDayPanel(QWidget* parent);

  // The null date (or any date before it) removes every selection.
  void SetCurrentDate(TDateTime value);
  // Shows the month with the day clamped to its length and selects it;
  // raises std::out_of_range for a month outside 1 to 12.
  void SetDate(int year, int month, int day);
  TDateTime CurrentDate() const { return FCurrentDate; }
  TDayNumberLabel* CellAt(int index) const { return FCells[static_cast<size_t>(index)]; }
  // The cell showing the selected day, nullptr when none is selected.
  TDayNumberLabel* SelectedCell() const;
  QToolButton* TodayButton() const { return FToday; }
  QToolButton* ClearButton() const { return FClear; }

 signals:
  void DayClick(int day);
  void TodayClick();
  void ClearClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void CellClicked(TDayNumberLabel* cell);
  void ClearSelection();

  std::array<TDayNumberLabel*, 42> FCells{};
  QLabel* FTodayLabel;
  QToolButton* FToday;
  QToolButton* FClear;
  TDateTime FCurrentDate = 0;
  int FYear = 0, FMonth = 0, FDay = 0;
};

// The month panel: header and day grid. A day, Today or Clear is reported
// to the owner with the calendar's new current date. Keys: the arrows move
// by a day or a week, Page Up and Page Down by a month, Enter picks.
class TQORFlatPopupCalendar : public QFrame {
  Q_OBJECT

 public:
  explicit TQORFlatPopupCalendar(QWidget* parent);

  // A date after the null date shows its month with the day selected;
  // otherwise today's month shows with today selected while the current
  // date stays the null date.
  void SetCalendarDate(TDateTime value);
  TDateTime CurrentDate() const { return FCurrentDate; }

  TQORCalendarHeaderPanel* Header() const { return FHeader; }
  TQORCalendarDayPanel* DayPanel() const { return FDays; }

 signals:
  void DayClick();
  void TodayClick();
  void ClearClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void MoveTo(TDateTime date);

  TQORCalendarHeaderPanel* FHeader;
  TQORCalendarDayPanel* FDays;
  TDateTime FCurrentDate = 0;
};

// The pop-up window of the date edit around the flat calendar.
class TQORPopupCalendar : public QFrame {
  Q_OBJECT

 public:
  explicit TQORPopupCalendar(QWidget* parent);

  // The calendar shows the date of the text; see PopupDateFromText.
  void SetValue(const std::string& text);
  // The calendar's date as text: empty for the null date.
  std::string GetValue() const;
  // The date of a short-date text, the null date for an empty one.
  void SetDisplayDate(const std::string& text);
  TQORFlatPopupCalendar* Calendar() const { return FCalendar; }

 signals:
  void CloseUp(bool accepted);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Accept();

  TQORFlatPopupCalendar* FCalendar;
  bool FAccepting = false;
};

// Today's date without a time, from the machine's clock.
TDateTime TodayDate();
