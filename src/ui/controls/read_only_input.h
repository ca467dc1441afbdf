#pragma once

#include <QEvent>

// The input a read-only control drops: keys, its Alt+letter mnemonic, mouse
// buttons and moves, the wheel and the context menu. Painting and the rest pass.
inline bool IsReadOnlyDroppedInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}
