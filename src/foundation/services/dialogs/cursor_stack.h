#pragma once

#include <cstddef>
#include <cstdint>

// The mouse cursor of the whole program and a stack of the cursors it showed
// before, so that nested long operations each show the hourglass and put back
// what was there.

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crArrow = -2;
constexpr TCursor crHourGlass = -11;

// Shows a cursor over every window of the program. The program installs the
// one that drives the screen; the default only remembers the cursor.
class ICursorDisplay {
 public:
  virtual ~ICursorDisplay() = default;

  virtual TCursor ScreenCursor() const = 0;
  virtual void SetScreenCursor(TCursor cursor) = 0;
};

class TMemoryCursorDisplay : public ICursorDisplay {
 public:
  TCursor ScreenCursor() const override { return FCursor; }
  void SetScreenCursor(TCursor cursor) override { FCursor = cursor; }

 private:
  TCursor FCursor = crDefault;
};

ICursorDisplay& CursorDisplay();

// Installs a display (not owned; nullptr restores the default) and returns the
// one it replaces.
ICursorDisplay* SetCursorDisplay(ICursorDisplay* display);

// Saves the cursor showing now on the stack and shows Cursor.
void PushCursor(TCursor Cursor);
void HourglassCursor();
// Shows the cursor saved by the last push and drops it from the stack; on an
// empty stack shows the default cursor.
void PopCursor();

std::size_t CursorStackDepth();

// The hourglass for the life of the object.
class THourglassScope {
 public:
  THourglassScope() { HourglassCursor(); }
  ~THourglassScope() { PopCursor(); }
  THourglassScope(const THourglassScope&) = delete;
  THourglassScope& operator=(const THourglassScope&) = delete;
};
