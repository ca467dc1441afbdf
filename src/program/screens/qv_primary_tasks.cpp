/*
 * Turns the lines of an option section into tasks. ReadPrimaryTasks splits each line, drops it
 * when its class is missing or refused, and only then reads the key code and maps it to a Qt key
 * through a table of ranges. A bad code costs a task its shortcut, not its place in the list.
 */
#include "program/screens/qv_primary_tasks.h"

#include <QtCore/qnamespace.h>

#include <charconv>
#include <optional>

#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/custom_ini_file.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"

namespace {

// Both ends are inclusive, and the Qt keys of a range must run in the same order as its codes,
// since a key is found by its offset from First.
struct TVirtualKeyRange {
  int First;
  int Last;
  int QtFirst;
};

// Windows virtual-key codes and the Qt keys they stand for.
constexpr TVirtualKeyRange VirtualKeyRanges[] = {
    {0x08, 0x08, Qt::Key_Backspace}, {0x09, 0x09, Qt::Key_Tab},    {0x0D, 0x0D, Qt::Key_Return},
    {0x1B, 0x1B, Qt::Key_Escape},    {0x20, 0x20, Qt::Key_Space},  {0x21, 0x21, Qt::Key_PageUp},
    {0x22, 0x22, Qt::Key_PageDown},  {0x23, 0x23, Qt::Key_End},    {0x24, 0x24, Qt::Key_Home},
    {0x25, 0x25, Qt::Key_Left},      {0x26, 0x26, Qt::Key_Up},     {0x27, 0x27, Qt::Key_Right},
    {0x28, 0x28, Qt::Key_Down},      {0x2D, 0x2D, Qt::Key_Insert}, {0x2E, 0x2E, Qt::Key_Delete},
    {0x30, 0x39, Qt::Key_0},         {0x41, 0x5A, Qt::Key_A},      {0x60, 0x69, Qt::Key_0},
    {0x70, 0x87, Qt::Key_F1},
};

std::optional<int> ReadKeyCode(const std::string& text) {
  const std::string trimmed = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  // The whole text has to be a number: "113" reads as 113, while "", "F2" and "113x" give nothing,
  // as does a number too large for int.
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
  return value;
}

}  // namespace

int QtKeyOfVirtualKey(int keyCode) {
  // Code 113 (0x71) lies 1 above 0x70 and gives F2; 98 (0x62) on the numeric pad gives the same Qt
  // key as 50, the digit 2.
  for (const TVirtualKeyRange& range : VirtualKeyRanges)
    if (keyCode >= range.First && keyCode <= range.Last) return range.QtFirst + (keyCode - range.First);
  return 0;
}

std::vector<TQVPrimaryTask> ReadPrimaryTasks(TCustomIniFile& options,
                                             const std::function<bool(const std::string& className)>& permitted) {
  std::vector<TQVPrimaryTask> tasks;
  TStringList lines;
  options.ReadSectionValues("QVPrimaryTasks", lines);
  for (int index = 0; index < lines.Count(); ++index) {
    TStringList fields;
    Split(lines.ValueFromIndex(index), "&", fields);
    TQVPrimaryTask task;
    if (fields.Count() > 0) task.Caption = fields[0];
    if (fields.Count() > 1) task.ClassName = fields[1];
    if (task.ClassName.empty() || !permitted(task.ClassName)) continue;
    // The three shortcut members are set together or left at their defaults; a third field without
    // a fourth is ignored.
    if (fields.Count() >= 4) {
      const std::optional<int> keyCode = ReadKeyCode(fields[3]);
      const int qtKey = keyCode ? QtKeyOfVirtualKey(*keyCode) : 0;
      if (qtKey == 0) {
        Log("Task list: the shortcut key code \"" + fields[3] + "\" of task \"" + task.Caption +
            "\" is not a known key; the task has no shortcut.");
      } else {
        task.ShortcutCaption = fields[2];
        task.KeyCode = *keyCode;
        task.QtKey = qtKey;
      }
    }
    tasks.push_back(std::move(task));
  }
  return tasks;
}
