/*
 * Counts nested locks and switches off window updates only as the depth leaves 0, switching them
 * on again when it returns there. The frozen windows are remembered, so a thaw touches no others.
 * A dialog lifts the freeze without changing the depth.
 */
#include "ui/widgets/screen_lock.h"

#include <QApplication>

TQorLockWindow::~TQorLockWindow() {
  Thaw();
}

void TQorLockWindow::PushScreen() {
  if (FLockCount == 0) Freeze();
  ++FLockCount;
}

void TQorLockWindow::PopScreen() {
  if (FLockCount == 0) return;
  if (--FLockCount == 0) Thaw();
}

void TQorLockWindow::ForceUnlock() {
  // A depth of 1 makes the pop reach 0 and thaw, whatever the depth was.
  FLockCount = 1;
  PopScreen();
}

void TQorLockWindow::UnlockForDialog() {
  FSavedLockCount = FLockCount;
  Thaw();
}

void TQorLockWindow::RelockAfterDialog() {
  // Drops any unbalanced push or pop made while the dialog showed.
  FLockCount = FSavedLockCount;
  if (FLockCount > 0) Freeze();
}

void TQorLockWindow::Freeze() {
  if (FFrozen) return;
  FFrozen = true;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->updatesEnabled()) continue;  // someone else holds it; leave it to them
    window->setUpdatesEnabled(false);
    FFrozenWindows.emplace_back(window);
  }
}

void TQorLockWindow::Thaw() {
  if (!FFrozen) return;
  FFrozen = false;
  for (const QPointer<QWidget>& window : FFrozenWindows) {
    if (window.isNull()) continue;
    window->setUpdatesEnabled(true);
    window->update();
  }
  FFrozenWindows.clear();
}

TQorLockWindow& ScreenLock() {
  static TQorLockWindow lock;
  return lock;
}
