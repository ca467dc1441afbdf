/*
 * Walks a widget tree and switches the controls it reaches between editable and read-only. The
 * ignore list is compared by address at each level of the recursion, so an entry on the shared
 * instance affects later calls until it is removed. Being ignored spares only a control's own
 * state: the walk still goes on into its children when it is a container.
 */
#include "framework/screens/enabler.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

#include "framework/screens/control_values.h"

namespace {

// A container that has a readOnly property, or is a button, is still switched itself unless it is
// a dialog or group box.
bool EnablerIgnoresClass(const QWidget* control) {
  return qobject_cast<const QDialog*>(control) || qobject_cast<const QGroupBox*>(control) ||
         (IsContainerControl(control) && control->metaObject()->indexOfProperty("readOnly") < 0 &&
          !qobject_cast<const QAbstractButton*>(control));
}

bool KeepsItsColour(const QWidget* control) {
  return qobject_cast<const QCheckBox*>(control) || qobject_cast<const QLabel*>(control) ||
         qobject_cast<const QRadioButton*>(control);
}

}  // namespace

TEnabler& Enabler() {
  static TEnabler enabler;
  return enabler;
}

void TEnabler::AddComponentToIgnore(QWidget* control) {
  if (std::find(FIgnored.begin(), FIgnored.end(), control) == FIgnored.end()) FIgnored.push_back(control);
}

void TEnabler::RemoveComponentToIgnore(QWidget* control) {
  std::erase(FIgnored, control);
}

void TEnabler::SetEnabled(QWidget* control, bool enabled) const {
  const bool ignored = EnablerIgnoresClass(control) || std::find(FIgnored.begin(), FIgnored.end(), control) != FIgnored.end();
  if (!ignored) {
    if (control->metaObject()->indexOfProperty("readOnly") >= 0) {
      control->setProperty("readOnly", !enabled);
      if (!KeepsItsColour(control)) {
        QPalette palette = control->palette();
        // Both colours come from the application's default palette, so making a control editable
        // again gives the standard background, not a colour set on it earlier.
        palette.setColor(QPalette::Base, enabled ? QPalette().color(QPalette::Base) : QPalette().color(QPalette::Button));
        control->setPalette(palette);
      }
      control->setEnabled(true);
    } else {
      control->setEnabled(enabled);
    }
  }
  if (!IsContainerControl(control)) return;
  for (QObject* child : control->children())
    if (auto* widget = qobject_cast<QWidget*>(child)) SetEnabled(widget, enabled);
}
