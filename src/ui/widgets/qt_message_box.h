#pragma once

#include "foundation/services/dialogs/dialog_service.h"

class QString;
class QWidget;

// The text the box shows of a message: words longer than a line broken into
// lines; more lines than a screen holds cut after the first, the whole then
// being under the box's details.
QString MessageBoxShownText(const QString& message);

// The captions of the message box by dialog type: "Warning", "Error",
// "Information", "Confirm", and the application's title for a custom box.
std::string MessageBoxCaption(TMsgDlgType DialogType);

// Shows the message box modally over Parent (or over the screen when there is
// none) and returns the button pressed and the state of the check box.
TMessageDialogAnswer ShowQtMessageBox(const TMessageDialogRequest& request, QWidget* Parent);
