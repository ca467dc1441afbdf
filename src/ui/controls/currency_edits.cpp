#include "ui/controls/currency_edits.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <charconv>
#include <limits>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/money_texts.h"
#include "ground/values/text_basics.h"
#include "ui/controls/popup_calculator.h"
#include "ui/widgets/clipboard.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The decimals of a typed number that are not trailing zeros; 0 for a text
// that is no number.
int TypedDecimals(const std::string& text, bool percent) {
  std::string plain;
  if (!PlainTypedNumber(text, percent, plain)) return 0;
  const size_t point = plain.find('.');
  if (point == std::string::npos) return 0;
  size_t last = plain.size();
  while (last > point + 1 && plain[last - 1] == '0') --last;
  return static_cast<int>(last - point - 1);
}

// A floating-point value as plain decimal text with 15 significant digits.
std::string MoneyFloatText(double value) {
  char buffer[400];
  const auto general = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  double rounded = 0;
  std::from_chars(buffer, general.ptr, rounded);
  const auto fixed = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
  return std::string(buffer, fixed.ptr);
}

Currency CurrencyFromLiteral(const QString& value) {
  const std::optional<Currency> parsed = Currency::TryParse(ToLatin1(value.trimmed()));
  return parsed ? *parsed : Currency();
}

// The clipboard's text, "" when it cannot be opened.
std::string ClipboardTextForPaste() {
  if (!TryOpenClipboard(10)) return "";
  std::string text;
  try {
    text = Clipboard().AsText();
  } catch (const std::exception&) {
  }
  Clipboard().Close();
  return text;
}

// The characters of a number that count against a box's length: digits,
// the sign and the point, without zeros that end its decimals ("$1,250.00"
// counts 4, as typed "1250"); "$", separators and blanks do not count.
std::size_t SignificantLength(const std::string& text) {
  std::string kept;
  for (const char ch : text)
    if (IsAsciiDigit(ch) || ch == '-' || ch == '+' || ch == '.') kept += ch;
  if (kept.find('.') != std::string::npos) {
    while (!kept.empty() && kept.back() == '0') kept.pop_back();
    if (!kept.empty() && kept.back() == '.') kept.pop_back();
  }
  return kept.size();
}

}  // namespace

// --- shared base ---

TQorMoneyEditBase::TQorMoneyEditBase(int disabledMargin, QWidget* parent)
    : TQorComboEdit(parent), FDisabledMargin(disabledMargin) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Button()->setText("=");
  resize(100, height());
  connect(this, &QLineEdit::textChanged, this, [this] { updateGeometry(); });
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!FHasSetValue) return;
    FEarlierSetText = FSetText;
    FEarlierSetValue = FSetValue;
    FEarlierSetFloat = FSetFloat;
    FHasSetValue = false;
  });
}

QSize TQorMoneyEditBase::minimumSizeHint() const {
  // An amount wider than that widens the edit: never a cut tail that reads
  // as a smaller amount.
  const QString usual = QStringLiteral("($999,999.99)");
  const QString shown = text() + QStringLiteral("  ");
  return MinimumSizeShowing(fontMetrics().horizontalAdvance(shown) > fontMetrics().horizontalAdvance(usual) ? shown
                                                                                                            : usual);
}

QSize TQorMoneyEditBase::sizeHint() const {
  return TQorComboEdit::sizeHint().expandedTo(minimumSizeHint());
}

void TQorMoneyEditBase::SetDisableAlignment(TQORAlignment value) {
  FDisableAlignment = value;
  update();
}

void TQorMoneyEditBase::ButtonClick() {
  TQorComboEdit::ButtonClick();
  if (isReadOnly() || !isEnabled()) return;
  if (FCalculator == nullptr) {
    FCalculator = new TQorPopupCalculator(this);
    connect(FCalculator, &TQorPopupCalculator::CloseUp, this, [this](bool accepted) { PopupCloseUp(accepted); });
  }
  double start = 0;
  try {
    start = MoneyTextToDouble(Text());
  } catch (const std::exception&) {
  }
  FCalculator->SetValue(start);
  FCalculator->adjustSize();
  PlacePopup(this, FCalculator, true);
  FCalculator->show();
}

void TQorMoneyEditBase::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !isReadOnly() && RefusedOnExit()) {
    event->accept();
    return;
  }
  TQorComboEdit::keyPressEvent(event);
}

void TQorMoneyEditBase::PopupCloseUp(bool accepted) {
  if (accepted) {
    // A number taken from the calculator is a clerk's change, as typed text
    // is: the same notice.
    const QString taken = ToQString(FCalculator->ValueText());
    if (taken != text()) {
      setText(taken);
      emit textEdited(taken);
    }
  }
  setFocus();
  if (!Trim(Text()).empty()) SetText(FormatText(Text()));
}

bool TQorMoneyEditBase::TakesText(const std::string& text, std::string& message) const {
  try {
    FormatText(text);
  } catch (const std::exception& error) {
    message = error.what();
    return false;
  }
  // A box takes no more decimals than it shows: 12.345 in a money box is
  // not 12.35.
  if (TypedDecimals(text, TakesPercent()) > DecimalsShown()) {
    message = Trim(text) + " has more decimals than this field takes: at most " + std::to_string(DecimalsShown()) + ".";
    return false;
  }
  if (MaxLength() <= 0 || SignificantLength(text) <= static_cast<std::size_t>(MaxLength())) return true;
  message = Trim(text) + " is longer than the " + std::to_string(MaxLength()) + " characters this field takes.";
  return false;
}

void TQorMoneyEditBase::CheckText() const {
  if (FRefusal && !FRefusal->Answered) {
    FRefusal->Told = true;
    throw std::runtime_error(FRefusal->Message);
  }
  std::string message;
  if (!Trim(Text()).empty() && !TakesText(Text(), message)) throw std::runtime_error(message);
}

void TQorMoneyEditBase::DoExit() {
  if (RefusedOnExit()) return;
  // What was typed comes back in the edit's format, the value it then reads.
  if (!Trim(Text()).empty() && !ShowsSetValue()) SetText(FormatText(Text()));
  TQorComboEdit::DoExit();
}

bool TQorMoneyEditBase::RefusedOnExit() {
  const std::string typed = Text();
  std::string message;
  if (Trim(typed).empty() || TakesText(typed, message)) {
    // A text taken since leaves no earlier refusal for a reader to tell.
    FRefusal.reset();
    return false;
  }
  PutBackTextBeforeTyping();
  RefuseWithMessage(message);
  return true;
}

void TQorMoneyEditBase::PutBackTextBeforeTyping() {
  const bool earlierWasSet = EarlierWasSet();
  setText(TextBeforeTyping());
  if (earlierWasSet) KeepSetValue(FEarlierSetValue, FEarlierSetFloat);
  ForgetTyping();
}

void TQorMoneyEditBase::RefuseWithMessage(const std::string& message) {
  FRefusal = RefuseInWords(this, message);
}

void TQorMoneyEditBase::KeepSetValue(Currency value, double floatValue) {
  FRefusal.reset();
  FSetText = text();
  FHasSetValue = true;
  FSetValue = value;
  FSetFloat = floatValue;
  FEarlierSetText.clear();
}

bool TQorMoneyEditBase::ShowsSetValue() const {
  return FHasSetValue && text() == FSetText;
}

bool TQorMoneyEditBase::EarlierWasSet() const {
  return !FEarlierSetText.isNull() && TextBeforeTyping() == FEarlierSetText;
}

Currency TQorMoneyEditBase::ShownValue() const {
  if (ShowsSetValue()) return SetValue();
  std::string message;
  const std::string typed = Text();
  if (Trim(typed).empty()) return Currency();
  if (TakesText(typed, message)) return ReadText(typed);
  if (EarlierWasSet()) return FEarlierSetValue;
  try {
    return ReadText(ToLatin1(TextBeforeTyping()));
  } catch (const std::exception&) {
    return Currency();
  }
}

double TQorMoneyEditBase::ShownFloat() const {
  if (ShowsSetValue()) return SetFloat();
  std::string message;
  const std::string typed = Text();
  if (Trim(typed).empty()) return 0;
  if (TakesText(typed, message)) return ReadFloat(typed);
  if (EarlierWasSet()) return FEarlierSetFloat;
  try {
    return ReadFloat(ToLatin1(TextBeforeTyping()));
  } catch (const std::exception&) {
    return 0;
  }
}

void TQorMoneyEditBase::paintEvent(QPaintEvent* event) {
  if (isEnabled() || FDisableAlignment == taLeft) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
  painter.setFont(font());
  painter.setPen(DisabledTextColor());
  const int textWidth = fontMetrics().horizontalAdvance(text());
  // Right-aligned within the client area, left of a calculator button.
  const int right = width() - (Button()->isVisible() ? Button()->width() : 0);
  const QRect area(right - textWidth - FDisabledMargin, 0, textWidth, height());
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- first generation ---

TQORCustomCurrencyEdit::TQORCustomCurrencyEdit(QWidget* parent) : TQorMoneyEditBase(2, parent) {}

Currency TQORCustomCurrencyEdit::GetCurrencyValue() const {
  return ShownValue();
}

void TQORCustomCurrencyEdit::SetCurrencyValue(Currency value) {
  SetText(FormatText(value.ToString()));
  KeepSetValue(value, value.ToDouble());
}

QString TQORCustomCurrencyEdit::CurrencyValueText() const { return ToQString(GetCurrencyValue().ToString()); }

void TQORCustomCurrencyEdit::SetCurrencyValueText(const QString& value) {
  SetCurrencyValue(CurrencyFromLiteral(value));
}

// --- second generation ---

TQORTestCustomCurrencyEdit::TQORTestCustomCurrencyEdit(QWidget* parent) : TQorMoneyEditBase(2, parent) {}

// --- third generation ---

TQORTestCustomCurrencyEditv3::TQORTestCustomCurrencyEditv3(QWidget* parent) : TQorMoneyEditBase(5, parent) {
  SetShowButton(false);
  SetMaxLength(13);
}

std::string TQORTestCustomCurrencyEditv3::FormatText(const std::string& text) const {
  return FormatMoneyText(text, FFormat);
}

bool TQORTestCustomCurrencyEditv3::TakesText(const std::string& text, std::string& message) const {
  // A text of more decimals formats as a floating-point number: the amount
  // read must still fit the value (twenty nines is no amount).
  Currency value;
  try {
    FormatText(text);
    value = MoneyTextToCurrency(text, FFormat.Percent);
  } catch (const std::exception& error) {
    message = FNoNumberMessage.empty() ? error.what() : FNoNumberMessage;
    return false;
  }
  // A box takes no more decimals than it shows: 2024.5 is neither 2024 nor
  // 20245, and 33.335 in a box of two decimals is not 33.34.
  const int typedDecimals = TypedDecimals(text, FFormat.Percent);
  if (FFormat.DecimalPlaces == 0 && typedDecimals > 0) {
    message = Trim(text) + " is not a whole number: this field takes no decimals.";
    return false;
  }
  if (typedDecimals > FFormat.DecimalPlaces) {
    message =
        Trim(text) + " has more decimals than this field takes: at most " + std::to_string(FFormat.DecimalPlaces) + ".";
    return false;
  }
  if (!::IsInRange(value, EntryRange())) {
    message = OutOfRangeMessage(Trim(text), EntryRange());
    return false;
  }
  if (FValueRefusal) {
    message = FValueRefusal(value);
    if (!message.empty()) return false;
  }
  return TQorMoneyEditBase::TakesText(text, message);
}

TQorMoneyRange TQORTestCustomCurrencyEditv3::EntryRange() const {
  return FFormat.DecimalPlaces == 0 ? IntegerRange(FRange) : FRange;
}

Currency TQORTestCustomCurrencyEditv3::CurrencyValue() const {
  return ShownValue();
}

void TQORTestCustomCurrencyEditv3::SetCurrencyValue(Currency value) {
  SetText(FormatMoneyValue(value, FFormat));
  KeepSetValue(value, value.ToDouble());
}

int TQORTestCustomCurrencyEditv3::IntegerValue() const {
  const int64_t units = CurrencyValue().Units();
  if (units < std::numeric_limits<int>::min() || units > std::numeric_limits<int>::max())
    throw std::range_error("Range check error");
  return static_cast<int>(units);
}

void TQORTestCustomCurrencyEditv3::SetIntegerValue(int value) { SetCurrencyValue(Currency::FromUnits(value)); }

double TQORTestCustomCurrencyEditv3::FloatValue() const {
  return ShownFloat();
}

void TQORTestCustomCurrencyEditv3::SetFloatValue(double value) {
  if (FFormat.DecimalPlaces > 4)
    SetText(FormatMoneyFloat(value, FFormat));
  else
    SetText(FormatText(MoneyFloatText(value)));
  Currency exact;
  try {
    exact = Currency::FromDouble(value);
  } catch (const std::exception&) {
  }
  KeepSetValue(exact, value);
}

QString TQORTestCustomCurrencyEditv3::CurrencyValueText() const { return ToQString(CurrencyValue().ToString()); }

void TQORTestCustomCurrencyEditv3::SetCurrencyValueText(const QString& value) {
  SetCurrencyValue(CurrencyFromLiteral(value));
}

void TQORTestCustomCurrencyEditv3::Reformat() { SetText(FormatText(Text())); }

void TQORTestCustomCurrencyEditv3::SetDecimalPlaces(int value) {
  CheckDecimalPlaces(value);
  FFormat.DecimalPlaces = value;
  SetMaxLength(value > 0 ? 13 : 12);
  Reformat();
}

void TQORTestCustomCurrencyEditv3::SetShowDollarSign(bool value) {
  FFormat.ShowDollarSign = value;
  Reformat();
}

void TQORTestCustomCurrencyEditv3::SetShowCommas(bool value) {
  FFormat.ShowCommas = value;
  Reformat();
}

void TQORTestCustomCurrencyEditv3::SetRoundMethod(TQORRoundMethod value) {
  FFormat.RoundMethod = value;
  Reformat();
}

void TQORTestCustomCurrencyEditv3::SetBlankIfZero(bool value) {
  FFormat.BlankIfZero = value;
  Reformat();
}

void TQORTestCustomCurrencyEditv3::SetForceNumericEntry(bool value) {
  FForceNumericEntry = value;
  Reformat();
}

void TQORTestCustomCurrencyEditv3::ClampToRange() {
  const Currency value = CurrencyValue();
  if (FRange.HasMaxValue && value > Currency::FromUnits(FRange.MaxValue))
    SetCurrencyValue(Currency::FromUnits(FRange.MaxValue));
  else if (FRange.HasMinValue && value < Currency::FromUnits(FRange.MinValue))
    SetCurrencyValue(Currency::FromUnits(FRange.MinValue));
}

void TQORTestCustomCurrencyEditv3::SetMinValue(int value) {
  FRange.MinValue = value;
  if (value > FRange.MaxValue) FRange.MaxValue = value;
  ClampToRange();
}

void TQORTestCustomCurrencyEditv3::SetMaxValue(int value) {
  FRange.MaxValue = value;
  if (value < FRange.MinValue) FRange.MinValue = value;
  ClampToRange();
}

void TQORTestCustomCurrencyEditv3::SetHasMinValue(bool value) {
  FRange.HasMinValue = value;
  ClampToRange();
}

void TQORTestCustomCurrencyEditv3::SetHasMaxValue(bool value) {
  FRange.HasMaxValue = value;
  ClampToRange();
}

void TQORTestCustomCurrencyEditv3::Beep() {
  if (FBeepOnError) QApplication::beep();
}

void TQORTestCustomCurrencyEditv3::PasteAmount() {
  if (!FForceNumericEntry) {
    paste();
    return;
  }
  const std::string pasted = ClipboardTextForPaste();
  std::string message;
  if (Trim(pasted).empty()) return;
  if (!TakesText(pasted, message)) {
    Beep();
    RefuseWithMessage(message);
    return;
  }
  insert(ToQString(FormatText(pasted)));
}

void TQORTestCustomCurrencyEditv3::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Paste)) {
    if (!isReadOnly()) PasteAmount();
    event->accept();
    return;
  }
  // Every key goes into the text: the whole text is read when the focus
  // leaves, so that no key a clerk typed is dropped to leave another number.
  TQorMoneyEditBase::keyPressEvent(event);
}

void TQORTestCustomCurrencyEditv3::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (QAction* pasteAction = menu->findChild<QAction*>("edit-paste")) {
    disconnect(pasteAction, &QAction::triggered, nullptr, nullptr);
    connect(pasteAction, &QAction::triggered, this, &TQORTestCustomCurrencyEditv3::PasteAmount);
  }
  menu->popup(event->globalPos());
}

void TQORTestCustomCurrencyEditv3::DoEnter() {
  TQorMoneyEditBase::DoEnter();
  FBeforeExitFired = false;
}

void TQORTestCustomCurrencyEditv3::DoExit() {
  if (Trim(Text()).empty()) {
    if (!FKeepsBlank) SetCurrencyValue(Currency());
  } else if (RefusedOnExit()) {
    return;
  } else if (!ShowsSetValue()) {
    // What was typed comes back in the edit's format.
    Reformat();
  }
  if (!FBeforeExitFired && receivers(SIGNAL(OnBeforeExit())) > 0) {
    FBeforeExitFired = true;
    emit OnBeforeExit();
  }
  TQorComboEdit::DoExit();
}

bool NumberCellText(TQorMoneyEditBase& edit, std::string& cell, std::string& message) {
  const std::string typed = edit.Text();
  cell.clear();
  if (Trim(typed).empty()) return true;
  if (!edit.TakesText(typed, message)) {
    edit.PutBackTextBeforeTyping();
    return false;
  }
  cell = edit.FormatText(typed);
  return true;
}

TQORTestCurrencyEditv3* NewCountEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new TQORTestCurrencyEditv3(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetDecimalPlaces(0);
  edit->SetShowDollarSign(false);
  edit->SetShowCommas(false);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  return edit;
}

TQORTestCurrencyEditv3* NewRateEdit(QWidget* parent, const char* name, int decimals, bool percent) {
  auto* edit = new TQORTestCurrencyEditv3(parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->SetDecimalPlaces(decimals);
  edit->SetShowDollarSign(false);
  edit->SetShowCommas(false);
  edit->SetPercent(percent);
  return edit;
}
