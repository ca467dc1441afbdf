/*
 * A popup calendar that holds its date in FDate as a count of days from 30 December 1899, with -1
 * meaning no date. Values set from outside go through SetCalendarDate, which also moves the
 * calendar's display. A click stores the date first and then calls CloseAccepting, so the
 * callbacks already see the new value.
 */
#include "framework/screens/popup_calendar.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/services/files/local_clock.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_variant.h"
#include "ground/values/text_basics.h"

namespace {

QDate CalendarQDate(TDateTime date) {
  // The cast drops the time of day: 2.75 becomes 2, which is 1 January 1900.
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(date));
}

TDateTime CalendarDateValue(const QDate& date) {
  return static_cast<TDateTime>(QDate(1899, 12, 30).daysTo(date));
}

TDateTime CalendarToday() {
  return static_cast<TDateTime>(static_cast<int64_t>(foundation_clock::LocalNow()));
}

}  // namespace

TQORFormPopupCalendar::TQORFormPopupCalendar(QWidget* owner) : QFrame(owner) {
  setObjectName("TQORFormPopupCalendar");
  setFrameShape(QFrame::Box);
  setFixedSize(217 + 60, 174 + 60);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  Calendar = new QCalendarWidget(this);
  Calendar->setObjectName("Calendar");
  Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  layout->addWidget(Calendar, 1);
  auto* buttons = new QHBoxLayout();
  TodayButton = new QPushButton("Today", this);
  TodayButton->setObjectName("TodayButton");
  ClearButton = new QPushButton("Clear", this);
  ClearButton->setObjectName("ClearButton");
  buttons->addWidget(TodayButton);
  buttons->addWidget(ClearButton);
  layout->addLayout(buttons);
  connect(Calendar, &QCalendarWidget::clicked, this, [this](const QDate& date) {
    FDate = CalendarDateValue(date);
    CloseAccepting(OnDayClick);
  });
  // Arrow and page keys move the selected day: it is the display date OK takes.
  connect(Calendar, &QCalendarWidget::selectionChanged, this, [this] {
    // SetCalendarDate also changes the selection. Without the flag, showing today for an empty
    // value would turn -1 into today's date.
    if (!FSettingDate) FDate = CalendarDateValue(Calendar->selectedDate());
  });
  connect(Calendar, &QCalendarWidget::activated, this, [this](const QDate& date) {
    FDate = CalendarDateValue(date);
    CloseAccepting(OnDayClick);
  });
  connect(TodayButton, &QPushButton::clicked, this, [this] {
    SetCalendarDate(CalendarToday());
    CloseAccepting(OnTodayClick);
  });
  connect(ClearButton, &QPushButton::clicked, this, [this] {
    FDate = -1;
    CloseAccepting(OnClearClick);
  });
  SetCalendarDate(-1);
}

// The popup is closed up before the button's own event runs; either callback may be unset.
void TQORFormPopupCalendar::CloseAccepting(const std::function<void()>& event) {
  if (OnCloseUp) OnCloseUp();
  if (event) event();
}

Variant TQORFormPopupCalendar::GetValue() const {
  return Variant::FromDate(FDate);
}

void TQORFormPopupCalendar::SetValue(const Variant& value) {
  if (value.IsEmpty() || value.IsNull()) {
    SetCalendarDate(-1);
    return;
  }
  try {
    if (value.VarType() == TVarType::String) {
      const std::string text = value.AsString();
      // An unfilled date mask counts as no date: "  /  /    " is blank once its slashes are
      // removed. One kind of separator is removed at a time, so text mixing two kinds goes on to
      // be parsed.
      for (char separator : {' ', '.', '/', '*', '-', '+'}) {
        std::string left;
        for (char ch : text)
          if (ch != separator) left += ch;
        if (Trim(left).empty()) {
          SetCalendarDate(-1);
          return;
        }
      }
      SetCalendarDate(StrToDateTime(text));
      return;
    }
    SetCalendarDate(value.AsDateTime());
  } catch (const std::exception&) {
    // A value that can't be read as a date becomes today, not an empty date.
    SetCalendarDate(CalendarToday());
  }
}

std::string TQORFormPopupCalendar::GetDisplayDate() const {
  return FDate == -1 ? std::string() : DateToString(FDate);
}

void TQORFormPopupCalendar::SetDisplayDate(const std::string& text) {
  if (Trim(text).empty())
    SetCalendarDate(-1);
  else
    SetValue(Variant(text));
}

void TQORFormPopupCalendar::SetCalendarDate(TDateTime date) {
  FDate = date;
  FSettingDate = true;
  // With no date the calendar opens on today, while FDate stays -1.
  const QDate shown = date == -1 ? CalendarQDate(CalendarToday()) : CalendarQDate(date);
  Calendar->setCurrentPage(shown.year(), shown.month());
  Calendar->setSelectedDate(shown);
  FSettingDate = false;
}
