#pragma once

// True on Windows Vista or later. Qt 6 runs on no older Windows, so any
// Windows build answers true; other systems answer false.
inline bool IsWinVistaOrWin7() {
#ifdef _WIN32
  return true;
#else
  return false;
#endif
}

// The same question as the main window asks it (Windows Vista, 7 or 8).
inline bool IsWinVistaOrWin7AndD7() {
  return IsWinVistaOrWin7();
}

// Whether controls draw with the desktop's visual theme: the toolkit's styles
// always do.
inline bool IsThemed() {
  return true;
}
