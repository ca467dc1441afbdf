#pragma once

#include <functional>
#include <string>
#include <vector>

class TCustomIniFile;

// One line of the task list and the shortcut beside it.
struct TQVPrimaryTask {
  std::string Caption;
  std::string ClassName;
  // Empty when the line names no shortcut or its key code is unreadable.
  std::string ShortcutCaption;
  // The Windows virtual-key code of the shortcut; 0 when none.
  int KeyCode = 0;
  // The Qt key of KeyCode; 0 when none.
  int QtKey = 0;
};

// The task list of App option section [QVPrimaryTasks]: each value, in file
// order, holds caption, form class, shortcut caption and decimal key code
// separated by "&". A line whose class the user may not open (Permitted
// false) or that names no class gives no task. A line without the shortcut
// fields, or whose key code does not read as a known key, gives its task an
// empty shortcut (the unreadable code is logged), so tasks and shortcuts
// always stay side by side.
std::vector<TQVPrimaryTask> ReadPrimaryTasks(TCustomIniFile& options,
                                             const std::function<bool(const std::string& className)>& permitted);

// The Qt key of a Windows virtual-key code (letters, digits, numeric pad,
// F1 to F24, navigation and editing keys); 0 for any other code.
int QtKeyOfVirtualKey(int keyCode);
