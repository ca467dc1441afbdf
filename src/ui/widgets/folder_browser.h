#pragma once

#include "foundation/services/dialogs/dialog_service.h"

class QWidget;

// Folders only, titled, centred in the screen's work area, starting at the
// initial folder when one is given. The chosen folder's path, or the empty
// text when the user cancels or the choice is not a folder.
std::string ShowQtFolderBrowser(const TFolderBrowserRequest& request, QWidget* Parent);
