/*
 * Answers the primary screen's colour depth, or 0 without a GUI application, and whether the
 * themed look applies, by version rule or as a constant.
 */
#include "ui/widgets/display_info.h"

#include <QGuiApplication>
#include <QScreen>

int BitsPerPixel() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->depth() : 0;
}

bool IsWindowsXPVersion(bool NtFamily, int Major, int Minor) {
  return NtFamily && Major >= 5 && Minor >= 1;
}

bool IsWindowsXP() {
  return true;
}
