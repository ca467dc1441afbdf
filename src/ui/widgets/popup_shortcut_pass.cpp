#include "ui/widgets/popup_shortcut_pass.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include "ui/widgets/window_shortcut.h"

namespace {

// Closes every open drop-down; a combo box closes its list itself, so that
// its own bookkeeping runs.
void CloseOpenPopups() {
  while (QWidget* open = QApplication::activePopupWidget()) {
    if (auto* combo = qobject_cast<QComboBox*>(open->parentWidget()))
      combo->hidePopup();
    else
      open->close();
    if (QApplication::activePopupWidget() == open) open->hide();
    if (QApplication::activePopupWidget() == open) return;
  }
}

class TPopupShortcutPass : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      const bool swallowed = event->type() == QEvent::KeyPress && IsClosingKeyInClosed(watched, event);
      FClosed = nullptr;
      return swallowed;
    }
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QWidget* popup = QApplication::activePopupWidget();
    // A menu keeps its own keys.
    if (popup != nullptr && qobject_cast<QMenu*>(popup) == nullptr && IsWindowAltShortcut(*key)) {
      QPointer<QWidget> owner = popup->parentWidget() != nullptr ? popup->parentWidget()->window() : nullptr;
      FClosed = popup;
      FClosedKey = key->key();
      FClosedModifiers = key->modifiers();
      CloseOpenPopups();
      // The shortcut is looked up after this, in the window that is active then.
      if (owner && !owner->isActiveWindow()) QApplication::setActiveWindow(owner);
    }
    // The closed drop-down does not see the key (a combo list would pick its
    // row on Enter); left unaccepted, it still reaches the window's shortcuts.
    return IsClosingKeyInClosed(watched, event);
  }

 private:
  // Whether the event is the key that closed the drop-down, come on to the
  // drop-down's hidden list, calendar or calculator: it must not act there.
  bool IsClosingKeyInClosed(QObject* watched, QEvent* event) const {
    if (FClosed == nullptr || !watched->isWidgetType()) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == FClosedKey && key->modifiers() == FClosedModifiers &&
           (watched == FClosed || FClosed->isAncestorOf(static_cast<QWidget*>(watched)));
  }

  QPointer<QWidget> FClosed;  // the drop-down the last Alt key closed, until the next key event
  int FClosedKey = 0;
  Qt::KeyboardModifiers FClosedModifiers;
};

}  // namespace

void InstallPopupShortcutPass() {
  static QPointer<TPopupShortcutPass> installed;
  if (installed || QCoreApplication::instance() == nullptr) return;
  installed = new TPopupShortcutPass(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}
