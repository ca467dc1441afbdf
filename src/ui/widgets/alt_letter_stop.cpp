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

class TWheelFocusRule : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !watched->isWidgetType()) return false;
    QWidget* box = WheelTurnedBox(static_cast<QWidget*>(watched));
    if (box == nullptr || box->hasFocus() || box->isAncestorOf(QApplication::focusWidget())) return false;
    // Left unaccepted, the wheel goes on to what holds the box.
    event->ignore();
    return true;
  }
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
