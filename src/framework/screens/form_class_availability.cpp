/*
 * Ties the state of a widget or action to whether its form class is registered. Both overloads go
 * through one template, as QWidget and QAction have no common base class with these setters.
 */
#include "framework/screens/form_class_availability.h"

#include <QAction>
#include <QString>
#include <QWidget>

#include "ui/widgets/forms/form_classes.h"

namespace {

template <typename Command>
void EnableCommand(Command& command, const std::string& className, const char* screenInWords, bool enabled) {
  const bool registered = FormClassRegistered(className);
  command.setEnabled(enabled && registered);
  // A registered class clears the tooltip even when enabled is false, so a command switched off by
  // its caller shows no reason.
  command.setToolTip(registered ? QString() : NotAvailableYetText(screenInWords));
}

}  // namespace

QString NotAvailableYetText(const char* screenInWords) {
  return QString::fromLatin1(screenInWords) + QStringLiteral(" is not available yet.");
}

void EnableForFormClass(QWidget& control, const std::string& className, const char* screenInWords, bool enabled) {
  EnableCommand(control, className, screenInWords, enabled);
}

void EnableForFormClass(QAction& action, const std::string& className, const char* screenInWords, bool enabled) {
  EnableCommand(action, className, screenInWords, enabled);
}
