#pragma once

#include <string>
#include <vector>

class QObject;
class QWidget;

// Property names with the control that edits each, in the order a form wants
// the first faulty one focused.
struct TControlMapEntry {
  std::string Name;
  QObject* Control = nullptr;
};
using TControlMap = std::vector<TControlMapEntry>;

// When Target is a control that can take the focus, focuses it (the control
// losing the focus finishes its editing). Otherwise (a command's sender that
// takes no focus, or nothing) lets the focused control finish its editing
// without moving the focus, so that an edit box commits its text.
void SimFocus(QObject* Target);

// Focuses Control when its form is the active window and it can take the focus.
void FocusIfAllowed(QWidget* Control);

// True when a line of Messages names a property of ControlMap (without regard
// to case), a warning's name read without its "?" and "@@" key.
bool IsErrorMappable(const TControlMap& ControlMap, const std::string& Messages);

// Focuses the control of the first entry of ControlMap whose name is the name
// of a line of Messages (without regard to case) and whose control is on the
// active window and can take the focus. False when none qualifies.
bool MapPropErrToCtrl(const TControlMap& ControlMap, const std::string& Messages);

// Whether the clerk is pressing the button now (a focus leaving a box as a
// Cancel is clicked): held down, or under a pressed mouse button. A pointer
// only resting over it is not a click.
bool BeingPressed(const QWidget* button);
