/*
 * Draws a month calendar and offers it both as an embeddable frame and as a pop-up window. The
 * header holds the month and year, the day panel holds the 42 cells and the date, and
 * TQORFlatPopupCalendar keeps the two in step: their signals come up to it, and it calls the
 * setters of the other panel. Those setters emit nothing, so updates do not circle.
 * TQORPopupCalendar wraps the flat calendar, trades dates as text and reports its closing through
 * CloseUp. A date not above NullDate stands for no date.
 */
#include "ui/controls/popup_calendar.h"

#include <QDate>
#include <QKeyEvent>
#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/regional_formats.h"
#include "ui/widgets/latin1_text.h"

namespace {

const QColor CalendarNavy(0, 0, 128);
const QColor CalendarMaroon(128, 0, 0);
const QColor CalendarLightBlue(171, 192, 234);
const QColor CalendarLightRose(238, 213, 215);
constexpr int CalendarWidth = 217;
constexpr int CalendarHeaderHeight = 38;
constexpr int CalendarDayPanelHeight = 132;

QLabel* CalendarWhiteLabel(const QString& text, QWidget* parent) {
  auto* label = new TCalendarLabel(text, Qt::white, parent);
  label->setAlignment(Qt::AlignCenter);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

QToolButton* CalendarButton(const QString& text, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

// White arrows: one for a month, two for a year, pointing back for a negative step.
QIcon CalendarArrowIcon(int step) {
  QPixmap arrows(14, 10);
  arrows.fill(Qt::transparent);
  QPainter painter(&arrows);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  const int count = std::abs(step) >= 12 ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    // Each arrow is 5 pixels wide: a single one starts at 4, a pair at 1 and 7, which fits the
    // 14-pixel pixmap.
    const qreal left = (count == 1 ? 4 : 1) + i * 6;
    const QPointF back[] = {{left, 5}, {left + 5, 0}, {left + 5, 10}};
    const QPointF ahead[] = {{left + 5, 5}, {left, 0}, {left, 10}};
    painter.drawPolygon(step < 0 ? back : ahead, 3);
  }
  return QIcon(arrows);
}

}  // namespace

// Today by the system's local clock, built from year, month and day alone, so it carries no time
// of day.
TDateTime TodayDate() {
  const QDate today = QDate::currentDate();
  return EncodeDate(today.year(), today.month(), today.day());
}

// --- captions ---

TCalendarLabel::TCalendarLabel(const QString& text, QColor textColour, QWidget* parent)
    : QLabel(text, parent), FText(textColour) {}

// An invalid background colour means none is painted, and whatever the parent drew shows through.
void TCalendarLabel::SetColours(QColor text, QColor background) {
  FText = text;
  FBackground = background;
  update();
}

void TCalendarLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (FBackground.isValid()) painter.fillRect(rect(), FBackground);
  painter.setFont(font());
  painter.setPen(FText);
  painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextShowMnemonic, text());
}

// --- day cell ---

TDayNumberLabel::TDayNumberLabel(bool weekend, QWidget* parent)
    : TCalendarLabel("99", CalendarNavy, parent), FWeekend(weekend) {
  setAlignment(Qt::AlignCenter);
  resize(30, 13);
  ApplyColours();
}

void TDayNumberLabel::SetCell(const TCalendarCell& cell) {
  FCell = cell;
  setText(QString::number(cell.Day));
  // A cell that turns inactive loses its selection here; one that stays active keeps it until
  // SetSelected is called, as SetDate does for the whole sheet.
  if (!cell.Active) FSelected = false;
  ApplyColours();
}

void TDayNumberLabel::SetSelected(bool value) {
  // An inactive cell refuses selection, so SetCell has to come before SetSelected when a new sheet
  // is shown.
  FSelected = value && FCell.Active;
  ApplyColours();
}

// Derives the look from FWeekend, FCell.Active and FSelected, so each change to the cell or its
// selection must end here. A selected cell swaps its colours: the strong one becomes the
// background and a light one the text.
void TDayNumberLabel::ApplyColours() {
  const QColor strong = FWeekend ? CalendarMaroon : CalendarNavy;
  QFont cellFont = font();
  cellFont.setBold(FCell.Active);
  setFont(cellFont);
  if (!FCell.Active)
    SetColours(CalendarLightBlue, QColor());
  else if (FSelected)
    SetColours(FWeekend ? CalendarLightRose : CalendarLightBlue, strong);
  else
    SetColours(strong, QColor());
}

void TDayNumberLabel::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to the base class, which lets the press travel on to the day panel.
  if (event->button() == Qt::LeftButton)
    emit Clicked(this);
  else
    TCalendarLabel::mousePressEvent(event);
}

// --- header ---

TQORCalendarHeaderPanel::TQORCalendarHeaderPanel(QWidget* parent)
    : QWidget(parent), FCaption(CalendarWhiteLabel("", this)) {
  setFixedSize(CalendarWidth, CalendarHeaderHeight);
  const struct { int left, width, delta; } arrows[] = {{2, 18, -12}, {22, 16, -1}, {179, 16, 1}, {197, 18, 12}};
  for (const auto& arrow : arrows) {
    QToolButton* button = CalendarButton("", this);
    button->setIcon(CalendarArrowIcon(arrow.delta));
    button->setGeometry(arrow.left, 3, arrow.width, 16);
    // The lambda needs its own copy, since the table of arrows is gone once the constructor
    // returns while the connection lives on.
    const int delta = arrow.delta;
    connect(button, &QToolButton::clicked, this, [this, delta] { StepMonths(delta); });
  }
  FCaption->setGeometry(40, 4, 137, 16);
  const char* dayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  for (int column = 0; column < 7; ++column)
    CalendarWhiteLabel(dayNames[column], this)->setGeometry(31 * column, 22, 30, 15);
}

void TQORCalendarHeaderPanel::SetMonth(int value) {
  // An unchanged month needs no new caption, because SetYear refreshes it by itself. Callers may
  // therefore set the two in either order.
  if (value == FMonth) return;
  FMonth = value;
  UpdateCaption();
}

void TQORCalendarHeaderPanel::SetYear(int value) {
  FYear = value;
  UpdateCaption();
}

std::string TQORCalendarHeaderPanel::Caption() const { return ToLatin1(FCaption->text()); }

void TQORCalendarHeaderPanel::UpdateCaption() {
  // A month outside 1 to 12 has no caption, so the old text stays.
  if (FMonth >= 1 && FMonth <= 12) FCaption->setText(ToQString(MonthYearCaption(FYear, FMonth)));
}

// Serves the arrow buttons and the Page Up and Page Down keys alike. Unlike SetMonth and SetYear
// it emits MonthYearChanged, which is what makes the day panel follow.
void TQORCalendarHeaderPanel::StepMonths(int delta) {
  int year = FYear, month = FMonth;
  StepMonth(year, month, delta);
  FYear = year;
  FMonth = month;
  UpdateCaption();
  emit MonthYearChanged(month, year);
}

// Accepting the press stops it here; passed on, a left click beside the arrows would reach the
// pop-up window, which takes it as a choice and closes.
void TQORCalendarHeaderPanel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TQORCalendarHeaderPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, width(), 0);
  gradient.setColorAt(0, QColor(49, 107, 198));
  gradient.setColorAt(1, QColor(214, 222, 247));
  painter.fillRect(rect(), gradient);
}

// --- day panel ---

TQORCalendarDayPanel::TQORCalendarDayPanel(QWidget* parent)
    : QWidget(parent),
      FTodayLabel(new TCalendarLabel("", CalendarNavy, this)),
      FToday(CalendarButton("&Today", this)),
      FClear(CalendarButton("Clea&r", this)) {
  setFixedSize(CalendarWidth, CalendarDayPanelHeight);
  for (int i = 0; i < 42; ++i) {
    const int row = i / 7 + 1, column = i % 7 + 1;
    auto* cell = new TDayNumberLabel(column == 1 || column == 7, this);
    // Row 6 starts at 17 * 6 - 13 = 89 and is 15 high, so the cells end just above the dividing
    // line painted at 104.
    cell->setGeometry(31 * (column - 1), 17 * row - 13, 30, 15);
    connect(cell, &TDayNumberLabel::Clicked, this, &TQORCalendarDayPanel::CellClicked);
    FCells[static_cast<size_t>(i)] = cell;
  }
  QFont bold = FTodayLabel->font();
  bold.setBold(true);
  FTodayLabel->setFont(bold);
  FTodayLabel->setText(ToQString("Today: " + FormatShortDate(TodayDate())));
  FTodayLabel->setGeometry(4, 110, 124, 17);
  FToday->setGeometry(128, 110, 42, 19);
  FClear->setGeometry(172, 110, 42, 19);
  connect(FToday, &QToolButton::clicked, this, [this] {
    // The date is set before the signal goes out, so that listeners read the new one from
    // CurrentDate.
    SetCurrentDate(TodayDate());
    emit TodayClick();
  });
  // Clear only sends a signal; the panel's own date stays until a listener changes it.
  connect(FClear, &QToolButton::clicked, this, [this] { emit ClearClick(); });
  const DateParts today = DecodeDate(TodayDate());
  FYear = today.year;
  FMonth = today.month;
  const TCalendarSheet sheet = MonthSheet(FYear, FMonth);
  // The sheet opens on today's month with no day selected.
  for (size_t i = 0; i < sheet.size(); ++i) FCells[i]->SetCell(sheet[i]);
}

// Takes a real date through SetDate. Without a date it removes the highlight but leaves the month
// on show.
void TQORCalendarDayPanel::SetCurrentDate(TDateTime value) {
  FCurrentDate = value;
  if (value > NullDate) {
    const DateParts parts = DecodeDate(value);
    SetDate(parts.year, parts.month, parts.day);
  } else {
    ClearSelection();
  }
}

void TQORCalendarDayPanel::SetDate(int year, int month, int day) {
  if (month < 1 || month > 12) throw std::out_of_range("Month must be 1 to 12");
  // The day is fitted to the month instead of being refused, so stepping from 31 January to
  // February lands on the 28th, or the 29th in a leap year.
  day = std::clamp(day, 1, DaysInMonth(year, month));
  FYear = year;
  FMonth = month;
  FDay = day;
  FCurrentDate = EncodeDate(year, month, day);
  const TCalendarSheet sheet = MonthSheet(year, month);
  for (size_t i = 0; i < sheet.size(); ++i) FCells[i]->SetCell(sheet[i]);
  for (TDayNumberLabel* cell : FCells) {
    // A day number can occur twice among the 42 cells, once in a neighbouring month, so the cell
    // must be active as well.
    const bool chosen = cell->Cell().Active && cell->Cell().Day == day;
    cell->SetSelected(chosen);
  }
}

// Null when no day is highlighted.
TDayNumberLabel* TQORCalendarDayPanel::SelectedCell() const {
  for (TDayNumberLabel* cell : FCells)
    if (cell->Selected()) return cell;
  return nullptr;
}

void TQORCalendarDayPanel::ClearSelection() {
  for (TDayNumberLabel* cell : FCells) cell->SetSelected(false);
}

void TQORCalendarDayPanel::CellClicked(TDayNumberLabel* cell) {
  // The copy matters: SetDate refills the cells, and the clicked one may then hold another date.
  // The picked year and month also let a click on a neighbouring month's day move the sheet there.
  const TCalendarCell picked = cell->Cell();
  SetDate(picked.Year, picked.Month, picked.Day);
  emit DayClick(picked.Day);
}

// As in the header, a press between the cells must not reach the pop-up window and close it.
void TQORCalendarDayPanel::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TQORCalendarDayPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, 0, height());
  gradient.setColorAt(0, Qt::white);
  gradient.setColorAt(1, QColor(231, 222, 214));
  painter.fillRect(rect(), gradient);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(4, 104, 4 + 207, 104);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(4, 105, 4 + 207, 105);
}

// --- flat calendar ---

TQORFlatPopupCalendar::TQORFlatPopupCalendar(QWidget* parent)
    : QFrame(parent), FHeader(new TQORCalendarHeaderPanel(this)), FDays(new TQORCalendarDayPanel(this)) {
  setFocusPolicy(Qt::StrongFocus);
  QFont small = font();
  small.setPixelSize(11);
  setFont(small);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FHeader);
  layout->addWidget(FDays);
  FCurrentDate = TodayDate();
  const DateParts today = DecodeDate(FCurrentDate);
  FHeader->SetYear(today.year);
  FHeader->SetMonth(today.month);
  connect(FHeader, &TQORCalendarHeaderPanel::MonthYearChanged, this, [this](int month, int year) {
    // The chosen day is carried into the new month, with today's day standing in when there is no
    // date.
    FDays->SetDate(year, month, DecodeDate(FDays->CurrentDate() > NullDate ? FDays->CurrentDate() : TodayDate()).day);
    FCurrentDate = FDays->CurrentDate();
  });
  connect(FDays, &TQORCalendarDayPanel::DayClick, this, [this] {
    FCurrentDate = FDays->CurrentDate();
    const DateParts shown = DecodeDate(FCurrentDate);
    // The click may have moved the sheet to a neighbouring month, so the header is brought along.
    FHeader->SetYear(shown.year);
    FHeader->SetMonth(shown.month);
    emit DayClick();
  });
  connect(FDays, &TQORCalendarDayPanel::TodayClick, this, [this] {
    FCurrentDate = FDays->CurrentDate();
    emit TodayClick();
  });
  connect(FDays, &TQORCalendarDayPanel::ClearClick, this, [this] {
    FCurrentDate = FDays->CurrentDate();
    emit ClearClick();
  });
}

// Without a date the sheet shows and highlights today, yet FCurrentDate keeps the empty value.
// CurrentDate thus still answers "no date" until the user picks or moves.
void TQORFlatPopupCalendar::SetCalendarDate(TDateTime value) {
  FCurrentDate = value;
  FDays->SetCurrentDate(value);
  const TDateTime shown = value > NullDate ? value : TodayDate();
  if (!(value > NullDate)) FDays->SetCurrentDate(shown);
  const DateParts parts = DecodeDate(shown);
  FHeader->SetYear(parts.year);
  FHeader->SetMonth(parts.month);
}

// Moves the highlight and the header without emitting DayClick, so arrow keys can walk through
// dates while the pop-up stays open.
void TQORFlatPopupCalendar::MoveTo(TDateTime date) {
  const DateParts parts = DecodeDate(date);
  FDays->SetDate(parts.year, parts.month, parts.day);
  FHeader->SetYear(parts.year);
  FHeader->SetMonth(parts.month);
  FCurrentDate = FDays->CurrentDate();
}

void TQORFlatPopupCalendar::keyPressEvent(QKeyEvent* event) {
  const TDateTime from = FDays->CurrentDate() > NullDate ? FDays->CurrentDate() : TodayDate();
  switch (event->key()) {
    // One TDateTime unit is a day, so 1 steps along the row and 7 to the same weekday a week away.
    // Left from 1 March shows February, as MoveTo sets the header too.
    case Qt::Key_Left: MoveTo(from - 1); break;
    case Qt::Key_Right: MoveTo(from + 1); break;
    case Qt::Key_Up: MoveTo(from - 7); break;
    case Qt::Key_Down: MoveTo(from + 7); break;
    case Qt::Key_PageUp: FHeader->StepMonths(event->modifiers() & Qt::ControlModifier ? -12 : -1); break;
    case Qt::Key_PageDown: FHeader->StepMonths(event->modifiers() & Qt::ControlModifier ? 12 : 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Read from the day panel, since FCurrentDate may still be empty while today is highlighted;
      // Enter then picks today.
      FCurrentDate = FDays->CurrentDate();
      emit DayClick();
      break;
    // Returning before accept() leaves the key to the base class, so Escape can travel up to the
    // pop-up window, which Qt closes on it.
    default: QFrame::keyPressEvent(event); return;
  }
  event->accept();
}

// --- pop-up window ---

TQORPopupCalendar::TQORPopupCalendar(QWidget* parent)
    : QFrame(parent, Qt::Popup), FCalendar(new TQORFlatPopupCalendar(this)) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(FCalendar);
  // The window passes its focus to the flat calendar, where the keys are handled.
  setFocusProxy(FCalendar);
  const auto accept = [this] {
    // The date is settled before Accept, so a listener to CloseUp can read the final value with
    // GetValue.
    SetDisplayDate(PopupTextFromDate(FCalendar->CurrentDate()));
    Accept();
  };
  connect(FCalendar, &TQORFlatPopupCalendar::DayClick, this, accept);
  connect(FCalendar, &TQORFlatPopupCalendar::TodayClick, this, accept);
  connect(FCalendar, &TQORFlatPopupCalendar::ClearClick, this, [this] {
    SetDisplayDate("");
    Accept();
  });
}

void TQORPopupCalendar::SetValue(const std::string& text) {
  FCalendar->SetCalendarDate(PopupDateFromText(text, TodayDate()));
}

std::string TQORPopupCalendar::GetValue() const { return PopupTextFromDate(FCalendar->CurrentDate()); }

void TQORPopupCalendar::SetDisplayDate(const std::string& text) {
  TDateTime date = NullDate;
  // Empty or unreadable text ends as NullDate, whatever the failed conversion left in date.
  if (!text.empty() && !TryStrToDate(text, date)) date = NullDate;
  FCalendar->SetCalendarDate(date);
}

void TQORPopupCalendar::Accept() {
  // hide() runs hideEvent at once; the flag keeps it from reporting a cancelled close ahead of
  // CloseUp(true).
  FAccepting = true;
  hide();
  FAccepting = false;
  emit CloseUp(true);
}

void TQORPopupCalendar::mousePressEvent(QMouseEvent* event) {
  // A plain left press that no child has taken, such as one on the border, accepts the current
  // date. Other presses go to the base class, where Qt closes a pop-up pressed outside its area.
  if (rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton &&
      event->modifiers() == Qt::NoModifier) {
    Accept();
    return;
  }
  QFrame::mousePressEvent(event);
}

void TQORPopupCalendar::hideEvent(QHideEvent* event) {
  QFrame::hideEvent(event);
  if (!FAccepting) emit CloseUp(false);
}
