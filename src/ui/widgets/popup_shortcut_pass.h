#pragma once

// An Alt shortcut of a window (a button's or label's letter, a menu) pressed
// while a drop-down of it is open (a combo box list, the calendar, the
// calculator) closes the drop-down and reaches the window, as in any Windows
// program; Alt+Up and Alt+Down stay with the drop-down. The key does not also
// act in the closed drop-down (Alt+Enter picks nothing). Installed once for
// the application.
void InstallPopupShortcutPass();
