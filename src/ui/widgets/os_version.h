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
