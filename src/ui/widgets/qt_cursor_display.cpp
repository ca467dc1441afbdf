/*
 * Shows the program's cursor through Qt's override cursor, changing an override already in place
 * rather than stacking a second one.
 */
#include "ui/widgets/qt_cursor_display.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

Qt::CursorShape ShapeOf(TCursor cursor) {
  switch (cursor) {
    case crHourGlass:
      return Qt::WaitCursor;
    default:
      return Qt::ArrowCursor;
  }
}

// Qt stacks overrides, so a single restore could uncover an older one; this pops until none is
// left, including overrides set elsewhere.
void RemoveOverrideCursors() {
  while (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
}

}  // namespace

void TQtCursorDisplay::SetScreenCursor(TCursor cursor) {
  // Recorded even without a GUI application, so that TModalCursorScope still saves and restores
  // the right value.
  FCursor = cursor;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  if (cursor == crDefault) {
    RemoveOverrideCursors();
  } else if (QGuiApplication::overrideCursor() != nullptr) {
    QGuiApplication::changeOverrideCursor(QCursor(ShapeOf(cursor)));
  } else {
    QGuiApplication::setOverrideCursor(QCursor(ShapeOf(cursor)));
  }
}

TModalCursorScope::TModalCursorScope() : FSaved(CursorDisplay().ScreenCursor()) {
  CursorDisplay().SetScreenCursor(crDefault);
}

TModalCursorScope::~TModalCursorScope() {
  CursorDisplay().SetScreenCursor(FSaved);
}
