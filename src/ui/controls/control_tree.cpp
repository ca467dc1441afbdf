#include "ui/controls/control_tree.h"

#include <QGroupBox>
#include <QStackedWidget>
#include <QTabWidget>

#include "ui/controls/qor_panel.h"
#include "ui/controls/radio_group.h"

bool IsControlContainer(const QWidget* control) {
  if (control->isWindow() || qobject_cast<const QTabWidget*>(control) || qobject_cast<const QStackedWidget*>(control) ||
      qobject_cast<const QGroupBox*>(control) || control->property("qorContainer").toBool())
    return true;
  if (qobject_cast<const TCustomQorRadioGroup*>(control)) return false;
  const QMetaObject* kind = control->metaObject();
  return qobject_cast<const TQorPanel*>(control) || kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject;
}

std::vector<QWidget*> ContainedControls(QWidget* container) {
  std::vector<QWidget*> controls;
  if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
    for (int i = 0; i < tabs->count(); ++i) controls.push_back(tabs->widget(i));
  } else if (auto* stack = qobject_cast<QStackedWidget*>(container)) {
    for (int i = 0; i < stack->count(); ++i) controls.push_back(stack->widget(i));
  } else {
    for (auto* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (!child->isWindow()) controls.push_back(child);
  }
  return controls;
}
