#pragma once

#include "foundation/services/dialogs/dialog_service.h"

class QWidget;

// The input box: a prompt, an empty edit box and the chosen buttons, centred
// on MainWindow or on the screen as the request says.
TInputBoxAnswer ShowQtInputBox(const TInputBoxRequest& request, QWidget* MainWindow);

// The input query: a prompt, an edit box holding the value, OK and Cancel,
// centred on MainWindow.
TInputQueryAnswer ShowQtInputQuery(const TInputQueryRequest& request, QWidget* MainWindow);
