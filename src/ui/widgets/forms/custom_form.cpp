#include "ui/widgets/forms/custom_form.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVariant>
#include <algorithm>

#include "ui/widgets/forms/clerk_changes.h"

namespace {

// Room a title bar takes beside its title: the window's icon and its
// minimise, maximise and close buttons.
constexpr int TitleBarChrome = 150;

const char* const TitleStrutProperty = "titleStrut";

// Widens a window too narrow for its title (as title bars draw it, in bold,
// with the application's name) as far as its screen allows.
void WidenForTitle(QWidget* window) {
  const QString title = TitleBarText(window);
  if (title.isEmpty()) return;
  QFont font = window->font();
  font.setBold(true);
  int wanted = QFontMetrics(font).horizontalAdvance(title) + TitleBarChrome;
  if (const QScreen* screen = window->screen()) wanted = std::min(wanted, screen->availableGeometry().width());
  // A window its layout holds to its contents' size gets a strut of the
  // title's width among them, so that it stays wide enough as they change.
  if (QLayout* layout = window->layout(); layout && layout->sizeConstraint() == QLayout::SetFixedSize) {
    const QMargins margins = layout->contentsMargins();
    const int strutWidth = wanted - margins.left() - margins.right();
    auto* strut = reinterpret_cast<QSpacerItem*>(window->property(TitleStrutProperty).value<quintptr>());
    if (strut == nullptr) {
      strut = new QSpacerItem(strutWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
      layout->addItem(strut);
      window->setProperty(TitleStrutProperty, QVariant::fromValue(reinterpret_cast<quintptr>(strut)));
    }
    strut->changeSize(strutWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->invalidate();
    layout->activate();
    return;
  }
  if (window->width() >= wanted) return;
  if (window->maximumWidth() < wanted) window->setMaximumWidth(wanted);
  window->resize(wanted, window->height());
}

// The keys of every form's buttons:
// - Enter (or the keypad's) on a focused, enabled push button presses it,
//   whether or not the button is one its dialog presses for Enter typed in a
//   box (most buttons of the forms are not, so that Enter in a box does not
//   close the form);
// - Tab or Shift+Tab into a group of radio buttons stops at the chosen one.
class TFormButtonKeys : public QObject {
 public:
  explicit TFormButtonKeys(QObject* parent) : QObject(parent) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) return ToChosenRadio(watched, *static_cast<QFocusEvent*>(event));
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr || button->menu() != nullptr || !button->hasFocus() || !button->isEnabled() ||
        !button->isVisible())
      return false;
    if (!key->isAutoRepeat()) button->click();
    return true;
  }

 private:
  static bool ToChosenRadio(QObject* watched, const QFocusEvent& focus) {
    if (focus.reason() != Qt::TabFocusReason && focus.reason() != Qt::BacktabFocusReason) return false;
    auto* radio = qobject_cast<QRadioButton*>(watched);
    if (radio == nullptr || !radio->autoExclusive() || radio->isChecked() || radio->parentWidget() == nullptr)
      return false;
    for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
      if (other == radio || !other->autoExclusive() || !other->isChecked()) continue;
      if (!other->isVisible() || !other->isEnabled()) return false;
      other->setFocus(focus.reason());
      return true;
    }
    return false;
  }
};

// Installed once, on the first form, for every window of the program.
void InstallFormButtonKeys() {
  static bool installed = false;
  if (installed || QCoreApplication::instance() == nullptr) return;
  installed = true;
  QCoreApplication::instance()->installEventFilter(new TFormButtonKeys(QCoreApplication::instance()));
  InstallClerkChangeTracker();
}

}  // namespace

QString TitleBarText(const QWidget* window) {
  QString title = window->windowTitle().remove(QStringLiteral("[*]"));
  const QString application = QGuiApplication::applicationDisplayName();
  if (title.isEmpty() || application.isEmpty() || title.endsWith(application)) return title;
  return title + QLatin1Char(' ') + QChar(0x2014) + QLatin1Char(' ') + application;
}

const QEvent::Type TQORCustomForm::FormCreatedEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

TQORCustomForm::TQORCustomForm(QWidget* parent) : QDialog(parent) {
  InstallFormButtonKeys();
}

void TQORCustomForm::FormCreate() {
  PostFormCreated();
}

void TQORCustomForm::PostFormCreated() {
  if (FCreatedPosted) return;
  FCreatedPosted = true;
  QCoreApplication::postEvent(this, new QEvent(FormCreatedEvent));
}

bool TQORCustomForm::event(QEvent* event) {
  if (event->type() != FormCreatedEvent) return QDialog::event(event);
  if (!isVisible()) {
    FStartWhenShown = true;
    return true;
  }
  if (!FStartedUp) {
    FStartedUp = true;
    FormStartupAction();
    FormUpdateUIAction();
  }
  return true;
}

void TQORCustomForm::setVisible(bool visible) {
  if (visible && isWindow() && !isVisible()) {
    // As showing would size it, so that the title's width is measured against its own.
    if (!testAttribute(Qt::WA_Resized)) adjustSize();
    WidenForTitle(this);
  }
  QDialog::setVisible(visible);
}

void TQORCustomForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A form shown again (one made once and reused) starts without changes.
  if (!event->spontaneous()) ForgetClerkChanges(this);
  if (!FDesignSizeFixed && isWindow()) {
    // The size the window first shows at is its design size; a form placed
    // in another window takes the room it is given, which binds neither.
    FDesignSizeFixed = true;
    setMinimumSize(size());
  }
  if (FStartWhenShown) {
    FStartWhenShown = false;
    QCoreApplication::postEvent(this, new QEvent(FormCreatedEvent));
  }
  PostFormCreated();
}

void TQORCustomForm::keyPressEvent(QKeyEvent* event) {
  if (!isWindow() && event->matches(QKeySequence::Cancel)) {
    event->ignore();
    return;
  }
  if (event->matches(QKeySequence::Cancel) && !MayLoseClerkChanges(this)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TQORCustomForm::FormStartupAction() {
  FormStartupActionExecute();
}

void TQORCustomForm::FormUpdateUIAction() {
  FormUpdateUI();
}

void TQORCustomForm::AlignAgainst(int flags, QWidget* control) {
  if (control == nullptr) control = parentWidget();
  if (control == nullptr) return;
  const QRect target = control->isWindow() ? control->frameGeometry()
                                           : QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
  const QRect frame = frameGeometry();
  int left = frame.left();
  int top = frame.top();
  if (flags & 1) left = target.left() - frame.width();
  if (flags & 4) left = target.left() + target.width();
  if (flags & 2) top = target.top();
  if (flags & 8) top = target.top() + target.height() - frame.height();
  QScreen* screen = control->screen();
  if (screen != nullptr) {
    const QRect area = screen->geometry();
    left = std::min(left, area.left() + area.width() - frame.width());
    top = std::min(top, area.top() + area.height() - frame.height());
    left = std::max(left, area.left());
    top = std::max(top, area.top());
  }
  move(left, top);
}
