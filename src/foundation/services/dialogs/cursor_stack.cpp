/*
 * Keeps one program-wide stack of cursors on top of a replaceable display. Pushes and pops must
 * pair up, which THourglassScope does by itself. The stack holds cursor values and not displays,
 * so a pop after a display change shows the saved cursor on the new one.
 */
#include "foundation/services/dialogs/cursor_stack.h"

#include <vector>

namespace {

ICursorDisplay* gInstalledCursorDisplay = nullptr;

TMemoryCursorDisplay& DefaultDisplay() {
  static TMemoryCursorDisplay display;
  return display;
}

std::vector<TCursor>& Stack() {
  static std::vector<TCursor> stack;
  return stack;
}

}  // namespace

ICursorDisplay& CursorDisplay() {
  return gInstalledCursorDisplay != nullptr ? *gInstalledCursorDisplay : DefaultDisplay();
}

ICursorDisplay* SetCursorDisplay(ICursorDisplay* display) {
  ICursorDisplay* previous = gInstalledCursorDisplay;
  gInstalledCursorDisplay = display;
  return previous;
}

void PushCursor(TCursor Cursor) {
  // The old cursor must be read before the new one is set, or the pop would bring back the new
  // one.
  Stack().push_back(CursorDisplay().ScreenCursor());
  CursorDisplay().SetScreenCursor(Cursor);
}

void HourglassCursor() {
  PushCursor(crHourGlass);
}

void PopCursor() {
  std::vector<TCursor>& stack = Stack();
  if (stack.empty()) {
    CursorDisplay().SetScreenCursor(crDefault);
    return;
  }
  const TCursor saved = stack.back();
  stack.pop_back();
  CursorDisplay().SetScreenCursor(saved);
}

std::size_t CursorStackDepth() {
  return Stack().size();
}
