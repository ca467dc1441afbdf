/*
 * Keeps a flat list of control geometries, filled by walking a widget tree, and answers lookups by
 * index or name; a shared blank date is supplied as well. Records accumulate over repeated calls,
 * and the pointers and references handed out lead into the list, so adding a record may invalidate
 * them.
 */
#include "framework/screens/control_positions.h"

#include <QWidget>
#include <stdexcept>

#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "framework/screens/control_values.h"
#include "ui/widgets/latin1_text.h"

void TQorControlPositions::Add(const QWidget* control) {
  // The position is relative to the control's own parent, not to the container the walk began
  // with.
  const QRect geometry = control->geometry();
  FPositions.push_back({UpperCase(ToLatin1(control->objectName())), geometry.left(), geometry.top(),
                        geometry.width(), geometry.height()});
}

void TQorControlPositions::Execute(const QWidget* container) {
  Add(container);
  // A control that is no container is recorded without its inner widgets, such as a spin box's
  // line edit.
  if (!IsContainerControl(container)) return;
  for (const QObject* child : container->children())
    if (const auto* control = qobject_cast<const QWidget*>(child)) Execute(control);
}

const TQorControlPosition* TQorControlPositions::GetControls(int index) const {
  return index < 0 || index >= GetControlCount() ? nullptr : &FPositions[index];
}

const TQorControlPosition* TQorControlPositions::GetFindControl(const std::string& name) const {
  const std::string wanted = UpperCase(Trim(name));
  for (const TQorControlPosition& position : FPositions)
    if (UpperCase(Trim(position.Name)) == wanted) return &position;
  return nullptr;
}

const TQorControlPosition& TQorControlPositions::GetControlByName(const std::string& name) const {
  if (const TQorControlPosition* found = GetFindControl(name)) return *found;
  throw std::runtime_error("Control Position " + name + " not found");
}

double TQorBlankDate::EncodeTheDate() const {
  return EncodeDate(Year, Month, Day);
}

const TQorBlankDate& QorBlankDate() {
  static const TQorBlankDate blankDate;
  return blankDate;
}
