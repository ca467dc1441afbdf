#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

// One nesting lock of screen painting for the whole program: the outermost
// push stops every window of the program from painting, the outermost pop
// lets them paint again and repaints them.
class TQorLockWindow {
 public:
  TQorLockWindow() = default;
  ~TQorLockWindow();
  TQorLockWindow(const TQorLockWindow&) = delete;
  TQorLockWindow& operator=(const TQorLockWindow&) = delete;

  void PushScreen();
  // A pop without a push is ignored, so that it cannot upset later pairs.
  void PopScreen();
  // Unlocks whatever the depth; the depth is 0 afterwards.
  void ForceUnlock();
  // Lets the screen paint while a dialog shows, keeping the depth ...
  void UnlockForDialog();
  // ... and locks it again afterwards when the depth kept is not 0.
  void RelockAfterDialog();

  int LockCount() const { return FLockCount; }
  // The depth kept by UnlockForDialog.
  int SavedLockCount() const { return FSavedLockCount; }

 private:
  void Freeze();
  void Thaw();

  int FLockCount = 0;
  int FSavedLockCount = 0;
  bool FFrozen = false;
  std::vector<QPointer<QWidget>> FFrozenWindows;
};

// The program's one screen lock.
TQorLockWindow& ScreenLock();

// The screen locked for the life of the object.
class TScreenLockScope {
 public:
  TScreenLockScope() { ScreenLock().PushScreen(); }
  ~TScreenLockScope() { ScreenLock().PopScreen(); }
  TScreenLockScope(const TScreenLockScope&) = delete;
  TScreenLockScope& operator=(const TScreenLockScope&) = delete;
};
