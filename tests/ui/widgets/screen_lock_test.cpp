/*
 * Checks a counting lock that stops two top-level windows from painting. The fixture shows both
 * windows before a test pushes, and Frozen reads the result from Qt's updatesEnabled flag. Most
 * tests drive the fixture's own Lock; the last goes through the lock that ScreenLock() returns and
 * the scope objects that push and pop it.
 */
#include "ui/widgets/screen_lock.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "support/ui/widgets/qt_test_support.h"

namespace {

class ScreenLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    First.show();
    Second.show();
  }

  // Whether both windows are kept from painting.
  bool Frozen() const {
    // The windows must agree, so that the reading of First returned below speaks for both.
    EXPECT_EQ(First.updatesEnabled(), Second.updatesEnabled());
    return !First.updatesEnabled();
  }

  QWidget First;
  QWidget Second;
  TQorLockWindow Lock;
};

TEST_F(ScreenLockTest, NestedPushesUnlockOnlyAtTheOutermostPop) {
  Lock.PushScreen();
  EXPECT_TRUE(Frozen());
  Lock.PushScreen();
  Lock.PushScreen();
  EXPECT_EQ(Lock.LockCount(), 3);
  Lock.PopScreen();
  Lock.PopScreen();
  EXPECT_TRUE(Frozen());
  Lock.PopScreen();
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(Lock.LockCount(), 0);
}

TEST_F(ScreenLockTest, ForceUnlockLiftsEveryLevelAtOnce) {
  for (int i = 0; i < 3; ++i) Lock.PushScreen();
  Lock.ForceUnlock();
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(Lock.LockCount(), 0);
  // The pops that were still to come change nothing.
  for (int i = 0; i < 3; ++i) Lock.PopScreen();
  EXPECT_EQ(Lock.LockCount(), 0);
}

TEST_F(ScreenLockTest, AnUnbalancedPopDoesNotSpoilTheNextLock) {
  // A pop with no push must leave the count at 0, not -1; from -1 the next push would only reach
  // 0.
  Lock.PopScreen();
  EXPECT_EQ(Lock.LockCount(), 0);
  EXPECT_FALSE(Frozen());
  Lock.PushScreen();
  EXPECT_TRUE(Frozen());
  Lock.PopScreen();
  EXPECT_FALSE(Frozen());
}

TEST_F(ScreenLockTest, ADialogShowsBetweenUnlockAndRelock) {
  Lock.PushScreen();
  Lock.PushScreen();
  Lock.UnlockForDialog();
  EXPECT_FALSE(Frozen());
  // The count stays at 2 while the windows paint, so the two pops after the relock still balance
  // the two pushes.
  EXPECT_EQ(Lock.LockCount(), 2);
  EXPECT_EQ(Lock.SavedLockCount(), 2);
  Lock.RelockAfterDialog();
  EXPECT_TRUE(Frozen());
  Lock.PopScreen();
  Lock.PopScreen();
  EXPECT_FALSE(Frozen());

  // Outside any push there is nothing to lock again.
  Lock.UnlockForDialog();
  Lock.RelockAfterDialog();
  EXPECT_FALSE(Frozen());
}

TEST_F(ScreenLockTest, AWindowFrozenByItsOwnerIsLeftToIt) {
  // Frozen before the push: the pop must give painting back to First alone and leave Second as its
  // owner set it.
  Second.setUpdatesEnabled(false);
  Lock.PushScreen();
  Lock.PopScreen();
  EXPECT_TRUE(First.updatesEnabled());
  EXPECT_FALSE(Second.updatesEnabled());
  Second.setUpdatesEnabled(true);
}

TEST_F(ScreenLockTest, TheProgramLockIsReleasedOnTheWayOutOfAnError) {
  try {
    TScreenLockScope outer;
    TScreenLockScope inner;
    EXPECT_EQ(ScreenLock().LockCount(), 2);
    EXPECT_TRUE(Frozen());
    throw std::runtime_error("rebuild failed");
  } catch (const std::runtime_error&) {
  }
  // Both scopes were destroyed while the error travelled to the catch, so the count has gone from
  // 2 to 0 here.
  EXPECT_EQ(ScreenLock().LockCount(), 0);
  EXPECT_FALSE(Frozen());
}

}  // namespace
