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
    if (event->type() != QEvent::ShortcutOverride) return false;
    Q_UNUSED(watched);
    QWidget* popup = QApplication::activePopupWidget();
    // A menu keeps its own keys.
    if (popup == nullptr || qobject_cast<QMenu*>(popup) != nullptr) return false;
    if (!IsWindowAltShortcut(*static_cast<QKeyEvent*>(event))) return false;
    QPointer<QWidget> owner = popup->parentWidget() != nullptr ? popup->parentWidget()->window() : nullptr;
    CloseOpenPopups();
    // The shortcut is looked up after this, in the window that is active then.
    if (owner && !owner->isActiveWindow()) QApplication::setActiveWindow(owner);
    return false;
  }
};

}  // namespace

void InstallPopupShortcutPass() {
  static QPointer<TPopupShortcutPass> installed;
  if (installed || QCoreApplication::instance() == nullptr) return;
  installed = new TPopupShortcutPass(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}
