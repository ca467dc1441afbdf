#pragma once

#include <string>

class QAction;
class QString;
class QWidget;

// "The payoff calculator is not available yet.": the tooltip of a command
// whose screen is still to come, naming the screen in words.
QString NotAvailableYetText(const char* screenInWords);

// Enabled when `enabled` and the class is registered. A class still to come
// disables the command whatever `enabled` says and gives it the tooltip
// above; a registered one clears that tooltip.
void EnableForFormClass(QWidget& control, const std::string& className, const char* screenInWords, bool enabled);
void EnableForFormClass(QAction& action, const std::string& className, const char* screenInWords, bool enabled);
