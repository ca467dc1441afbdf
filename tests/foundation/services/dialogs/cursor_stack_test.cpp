/*
 * Checks the shared cursor stack by recording which cursors reach the display as entries are
 * pushed and popped. The fixture installs the recording display before each test and puts the
 * former one back afterwards; each test must start with an empty stack.
 */
#include "foundation/services/dialogs/cursor_stack.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Remembers every cursor shown.
class RecordingCursorDisplay : public TMemoryCursorDisplay {
 public:
  // The base call keeps ScreenCursor() in step with the recorded list.
  void SetScreenCursor(TCursor cursor) override {
    Shown.push_back(cursor);
    TMemoryCursorDisplay::SetScreenCursor(cursor);
  }
  std::vector<TCursor> Shown;
};

class CursorStack : public ::testing::Test {
 protected:
  void SetUp() override {
    FPrevious = SetCursorDisplay(&Display);
    ASSERT_EQ(CursorStackDepth(), 0u);
  }
  // Leftover entries are popped while the recording display is still installed, so a failed test
  // cannot break the depth check in the next SetUp.
  void TearDown() override {
    while (CursorStackDepth() > 0) PopCursor();
    SetCursorDisplay(FPrevious);
  }

  RecordingCursorDisplay Display;

 private:
  ICursorDisplay* FPrevious = nullptr;
};

// Each pop shows the entry beneath, and the last one, with nothing beneath, shows crDefault.
TEST_F(CursorStack, NestedPushesComeBackInReverseOrder) {
  PushCursor(crHourGlass);
  PushCursor(crDefault);
  PushCursor(crHourGlass);
  EXPECT_EQ(Display.ScreenCursor(), crHourGlass);
  EXPECT_EQ(CursorStackDepth(), 3u);

  Display.Shown.clear();
  PopCursor();
  PopCursor();
  PopCursor();
  EXPECT_EQ(Display.Shown, (std::vector<TCursor>{crDefault, crHourGlass, crDefault}));
  EXPECT_EQ(CursorStackDepth(), 0u);
}

TEST_F(CursorStack, PopOnAnEmptyStackShowsTheDefaultCursor) {
  Display.SetScreenCursor(crHourGlass);
  Display.Shown.clear();
  PopCursor();
  EXPECT_EQ(Display.Shown, std::vector<TCursor>{crDefault});
  EXPECT_EQ(CursorStackDepth(), 0u);

  // An extra pop does not disturb a later balanced pair.
  HourglassCursor();
  EXPECT_EQ(Display.ScreenCursor(), crHourGlass);
  PopCursor();
  EXPECT_EQ(Display.ScreenCursor(), crDefault);
}

// Unwinding destroys busy before the handler is entered, so its pop is done by the time of the
// checks.
TEST_F(CursorStack, HourglassScopePopsOnTheWayOutOfAnError) {
  try {
    THourglassScope busy;
    EXPECT_EQ(Display.ScreenCursor(), crHourGlass);
    throw std::runtime_error("failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Display.ScreenCursor(), crDefault);
  EXPECT_EQ(CursorStackDepth(), 0u);
}

}  // namespace
