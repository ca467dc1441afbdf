#include "ui/controls/combo_edit.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QValidator>
#include <algorithm>

#include "ui/controls/focus_visit.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"

namespace {
constexpr int ShownButtonWidth = 21;
}

bool IsControlFocusChange(const QFocusEvent* event) {
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}

void PlacePopup(QWidget* anchor, QWidget* popup, bool alignRight) {
  const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
  QScreen* screen = anchor->screen() != nullptr ? anchor->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(below, popup->size());
  const QSize size = popup->size();
  int x = below.x();
  if (alignRight) x -= size.width() - anchor->width();
  int y = below.y();
  if (y + size.height() > area.bottom() + 1) y = below.y() - anchor->height() - size.height();
  x = std::min(x, area.right() + 1 - size.width());
  x = std::max(x, area.left());
  y = std::max(y, area.top());
  popup->setGeometry(x, y, size.width(), size.height());
}

namespace {

// A pasted or dropped text is held to MaxLength as typing is (the line
// edit's own limit stays off: it would cut texts the program sets).
class TTypingLengthValidator : public QValidator {
 public:
  explicit TTypingLengthValidator(TQorComboEdit* edit) : QValidator(edit), FEdit(edit) {}
  State validate(QString& input, int&) const override {
    if (FEdit->ChangeFits(input)) return Acceptable;
    ShowEntryRefusal(FEdit, FEdit->LengthRefusal());
    return Invalid;
  }

 private:
  TQorComboEdit* FEdit;
};

}  // namespace

TQorComboEdit::TQorComboEdit(QWidget* parent) : QLineEdit(parent), FButton(new QToolButton(this)) {
  FButton->setFocusPolicy(Qt::NoFocus);
  FButton->setCursor(Qt::ArrowCursor);
  FButton->setText("...");
  connect(FButton, &QToolButton::clicked, this, [this] { ButtonClick(); });
  resize(100, sizeHint().height());
  SetShowButton(true);
  FVisit = new TFocusVisit(this, [this] { DoEnter(); }, [this] { DoExit(); });
  setValidator(new TTypingLengthValidator(this));
  // Its own MaxLength holds typing and pasting; the application's text guard leaves the length to it.
  setProperty("holdsOwnLength", true);
  // The text before a user's change, whichever of the two signals comes first.
  connect(this, &QLineEdit::textChanged, this, [this](const QString& shown) {
    FPriorText = FShownText;
    FShownText = shown;
  });
  connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
    if (FTyped) return;
    FTextBeforeTyping = FShownText == edited ? FPriorText : FShownText;
    FTyped = true;
  });
}

bool TQorComboEdit::ShowButton() const { return !FButton->isHidden(); }

void TQorComboEdit::SetShowButton(bool value) {
  FButton->setVisible(value);
  setTextMargins(0, 0, value ? ShownButtonWidth : 0, 0);
  PlaceButton();
}

QColor TQorComboEdit::DisabledColor() const { return palette().color(QPalette::Disabled, QPalette::Base); }

void TQorComboEdit::SetDisabledColor(const QColor& color) {
  QPalette colors = palette();
  colors.setColor(QPalette::Disabled, QPalette::Base, color);
  setPalette(colors);
}

QColor TQorComboEdit::DisabledTextColor() const { return palette().color(QPalette::Disabled, QPalette::Text); }

void TQorComboEdit::SetDisabledTextColor(const QColor& color) {
  QPalette colors = palette();
  colors.setColor(QPalette::Disabled, QPalette::Text, color);
  setPalette(colors);
}

std::string TQorComboEdit::Text() const { return ToLatin1(text()); }

void TQorComboEdit::SetText(const std::string& text) { setText(ToQString(text)); }

bool TQorComboEdit::ChangeFits(const QString& result) const {
  // A text the program set longer than MaxLength may still be shortened.
  return FMaxLength <= 0 || !LimitsTyping() || result.size() <= FMaxLength || result.size() <= FShownText.size();
}

bool TypingFitsLength(const QLineEdit* edit, int maxLength, const QString& typed) {
  return maxLength <= 0 || edit->text().size() - edit->selectedText().size() + typed.size() <= maxLength;
}

std::string LengthRefusalWords(int maxLength) {
  return "This box takes at most " + std::to_string(maxLength) + " characters.";
}

bool TQorComboEdit::TypingFits(const QString& typed) const {
  return !LimitsTyping() || TypingFitsLength(this, FMaxLength, typed);
}

std::string TQorComboEdit::LengthRefusal() const {
  return LengthRefusalWords(FMaxLength);
}

void TQorComboEdit::ButtonClick() { emit OnButtonClick(); }

void TQorComboEdit::DoEnter() {
  ForgetTyping();
  emit OnEnter();
}

void TQorComboEdit::DoExit() {
  ForgetTyping();
  emit OnExit();
}

void TQorComboEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  FVisit->FocusIn();
}

void TQorComboEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  FVisit->FocusOut(event->reason());
}

void TQorComboEdit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier) && ShowButton()) {
    ButtonClick();
    event->accept();
    return;
  }
  const bool typing = !event->text().isEmpty() && event->text()[0].isPrint() &&
                      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (typing && !TypingFits(event->text())) {
    ShowEntryRefusal(this, LengthRefusal());
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TQorComboEdit::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  PlaceButton();
}

void TQorComboEdit::PlaceButton() {
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  FButton->setGeometry(width() - frame - ShownButtonWidth, frame, ShownButtonWidth, height() - 2 * frame);
}

QSize TQorComboEdit::MinimumSizeShowing(const QString& widestText) const {
  QSize size = QLineEdit::minimumSizeHint();
  QStyleOptionFrame frame;
  initStyleOption(&frame);
  const int text = fontMetrics().horizontalAdvance(widestText);
  const int button = FButton->isVisibleTo(this) ? FButton->sizeHint().width() : 0;
  const QSize room = style()->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(text + button, size.height()), this);
  size.setWidth(std::max(size.width(), room.width()));
  return size;
}
