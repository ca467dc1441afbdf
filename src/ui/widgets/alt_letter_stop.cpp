#include "ui/widgets/alt_letter_stop.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include "ui/widgets/popup_shortcut_pass.h"
#include "ui/widgets/text_entry_guard.h"

namespace {

bool IsTextBox(const QWidget* widget) {
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
      qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
      qobject_cast<const QComboBox*>(widget))
    return true;
  // A combo box's open list (the list inside its pop-up frame) searches its
  // items by the letters typed.
  if (qobject_cast<const QAbstractItemView*>(widget) && widget->parentWidget() != nullptr)
    return qobject_cast<const QComboBox*>(widget->parentWidget()->parentWidget()) != nullptr;
  return false;
}

// Whether the key, pressed in the widget, is an Alt letter that would type.
bool IsStoppedAltLetter(const QWidget* widget, const QKeyEvent& key) {
  // Ctrl+Alt is AltGr on the keyboards that type with it.
  if ((key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::AltModifier) return false;
  if (key.text().isEmpty() || !key.text()[0].isPrint()) return false;
  return IsTextBox(widget);
}

class TAltLetterStop : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    return IsStoppedAltLetter(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event));
  }
};

// The combo or number box a wheel over the widget would turn.
QWidget* WheelTurnedBox(QWidget* widget) {
  for (QWidget* at = widget; at != nullptr && !at->isWindow(); at = at->parentWidget())
    if (qobject_cast<QComboBox*>(at) || qobject_cast<QAbstractSpinBox*>(at)) return at;
  return nullptr;
}

// The wheel never gives the focus: Qt would give it to a control whose
// policy takes it from the wheel before any filter sees the turn.
void DropWheelFocus(QWidget* widget) {
  if (widget->focusPolicy() == Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
}

QWidget* WidgetOfWindow(const QWindow* window) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == window) return top;
  return nullptr;
}

class TWheelFocusRule : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
      Polished(static_cast<QWidget*>(watched));
      return false;
    }
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (watched->isWindowType()) {
      WindowTurned(static_cast<QWindow*>(watched), *wheel);
      return false;
    }
    if (!watched->isWidgetType()) return false;
    QWidget* box = WheelTurnedBox(static_cast<QWidget*>(watched));
    if (box == nullptr) return false;
    // The focus the clerk had before the turn, not one the turn gave.
    QWidget* focus = QApplication::focusWidget();
    if (FTurnAt == wheel->timestamp() && FTurnFocusKnown) focus = FFocusBeforeTurn;
    if (focus != nullptr && (focus == box || box->isAncestorOf(focus))) return false;
    // Left unaccepted, the wheel goes on to what holds the box.
    event->ignore();
    return true;
  }

 private:
  static void Polished(QWidget* widget) {
    DropWheelFocus(widget);
    // Tab leaves every multi-line box but a document's editor.
    const QVariant document = widget->property(DocumentEditorProperty);
    if (document.isValid() && document.toBool()) return;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) memo->setTabChangesFocus(true);
    if (auto* memo = qobject_cast<QTextEdit*>(widget)) memo->setTabChangesFocus(true);
  }

  // The window system's turn, before Qt hands it to the control under the
  // pointer: the focus is noted, and no control on the way takes it.
  void WindowTurned(const QWindow* window, const QWheelEvent& wheel) {
    FTurnAt = wheel.timestamp();
    FFocusBeforeTurn = QApplication::focusWidget();
    FTurnFocusKnown = true;
    QWidget* top = WidgetOfWindow(window);
    if (top == nullptr) return;
    QWidget* under = top->childAt(wheel.position().toPoint());
    for (QWidget* at = under; at != nullptr; at = at->isWindow() ? nullptr : at->parentWidget()) DropWheelFocus(at);
  }

  quint64 FTurnAt = 0;
  QPointer<QWidget> FFocusBeforeTurn;
  bool FTurnFocusKnown = false;
};
}  // namespace

void InstallWheelFocusRule() {
  static QPointer<TWheelFocusRule> installed;
  if (installed || QCoreApplication::instance() == nullptr) return;
  installed = new TWheelFocusRule(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}

void InstallAltLetterStop() {
  static QPointer<TAltLetterStop> installed;
  if (installed || QCoreApplication::instance() == nullptr) return;
  installed = new TAltLetterStop(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}

void InstallKeyEntryFilters() {
  InstallTextEntryGuard();
  InstallPopupShortcutPass();
  InstallAltLetterStop();
  InstallWheelFocusRule();
}
