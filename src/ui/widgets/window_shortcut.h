#pragma once

#include <QKeyEvent>

// Alt with a key of the window's (a button's or label's letter, a menu),
// which an open drop-down list passes on, closing: not Alt+Up or Alt+Down,
// which work the list itself.
inline bool IsWindowAltShortcut(const QKeyEvent& key) {
  if ((key.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::AltModifier) return false;
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Alt:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_unknown:
      return false;
    default:
      return true;
  }
}
