/*
 * Collects the names of the visible windows and dialogs, taking the active one first and then the
 * other top-level widgets.
 */
#include "ui/widgets/open_forms.h"

#include <QApplication>
#include <QWidget>

#include "ui/widgets/latin1_text.h"

namespace {

bool IsOpenForm(const QWidget* widget) {
  if (!widget->isWindow() || !widget->isVisible()) return false;
  const Qt::WindowType type = widget->windowType();
  // Popups, tool windows and splash screens have types of their own and so drop out.
  return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

std::string FormName(const QWidget* widget) {
  const QString name = widget->objectName();
  return name.isEmpty() ? widget->metaObject()->className() : ToLatin1(name);
}

}  // namespace

std::vector<std::string> OpenFormNames() {
  std::vector<std::string> names;
  // Without a widget application there are no windows to ask for, so the list is empty.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return names;
  const QWidget* active = QApplication::activeWindow();
  if (active != nullptr && IsOpenForm(active)) names.push_back(FormName(active));
  for (const QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget != active && IsOpenForm(widget)) names.push_back(FormName(widget));
  }
  return names;
}
