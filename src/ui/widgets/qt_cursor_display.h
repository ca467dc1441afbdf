#pragma once

#include "foundation/services/dialogs/cursor_stack.h"

// Shows the program's cursor as Qt's application override cursor: the default
// cursor is no override at all.
class TQtCursorDisplay : public ICursorDisplay {
 public:
  TCursor ScreenCursor() const override { return FCursor; }
  void SetScreenCursor(TCursor cursor) override;

 private:
  TCursor FCursor = crDefault;
};

// The default cursor while a modal dialog runs, the cursor of before after it.
class TModalCursorScope {
 public:
  TModalCursorScope();
  ~TModalCursorScope();
  TModalCursorScope(const TModalCursorScope&) = delete;
  TModalCursorScope& operator=(const TModalCursorScope&) = delete;

 private:
  TCursor FSaved;
};
