/*
 * Moves the focus on behalf of forms: to finish an edit before a command runs, or to reach the
 * control a validation message is about. Controls are first tested for being able to take the
 * focus, and the error functions match message lines against the form's control map.
 */
#include "ui/widgets/focus_control.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QWidget>
#include <algorithm>

#include "foundation/services/dialogs/validation_messages.h"
#include "ground/values/text_basics.h"

namespace {

bool CanFocus(const QWidget* control) {
  return control != nullptr && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

// A control inside the window that is active now, able to take the focus.
bool MayTakeFocus(const QWidget* control) {
  // With the program in the background there is no active window, so no control passes.
  return CanFocus(control) && !control->isWindow() && control->window() == QApplication::activeWindow();
}

bool NamesAnyLine(const std::vector<TValidationLine>& lines, const std::string& name, bool stripWarningMarks) {
  return std::any_of(lines.begin(), lines.end(), [&](const TValidationLine& line) {
    return SameText(stripWarningMarks ? ValidationPropertyName(line.Name) : line.Name, name);
  });
}

}  // namespace

void SimFocus(QObject* Target) {
  auto* control = qobject_cast<QWidget*>(Target);
  if (CanFocus(control) && !control->isWindow()) {
    if (!control->hasFocus()) control->setFocus(Qt::OtherFocusReason);
    return;
  }
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || !focused->hasFocus()) return;
  // The box gets a FocusOut and a FocusIn by hand: the first makes it commit its text as if it
  // were left, the second puts it back into its focused state. The real focus does not move.
  QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(focused, &out);
  QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
  QCoreApplication::sendEvent(focused, &in);
}

void FocusIfAllowed(QWidget* Control) {
  if (MayTakeFocus(Control)) Control->setFocus(Qt::OtherFocusReason);
}

bool IsErrorMappable(const TControlMap& ControlMap, const std::string& Messages) {
  const std::vector<TValidationLine> lines = ReadValidationLines(Messages);
  return std::any_of(ControlMap.begin(), ControlMap.end(),
                     [&](const TControlMapEntry& entry) { return NamesAnyLine(lines, entry.Name, true); });
}

bool MapPropErrToCtrl(const TControlMap& ControlMap, const std::string& Messages) {
  const std::vector<TValidationLine> lines = ReadValidationLines(Messages);
  // The map's order decides, not that of the messages: with Name before Rate in the map, Name gets
  // the focus even if Rate's line comes first. An entry whose control cannot take it is passed
  // over for the next.
  for (const TControlMapEntry& entry : ControlMap) {
    // Warning marks stay on here, so a warning does not match the plain name and does not draw the
    // focus.
    if (!NamesAnyLine(lines, entry.Name, false)) continue;
    auto* control = qobject_cast<QWidget*>(entry.Control);
    if (!MayTakeFocus(control)) continue;
    control->setFocus(Qt::OtherFocusReason);
    return true;
  }
  return false;
}

bool BeingPressed(const QWidget* button) {
  if (button == nullptr) return false;
  if (const auto* push = qobject_cast<const QAbstractButton*>(button); push && push->isDown()) return true;
  // A click moves the focus before the button receives the press, so isDown can still be false at
  // that moment.
  return button->underMouse() && QApplication::mouseButtons() != Qt::NoButton;
}
