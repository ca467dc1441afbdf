/*
 * Shows the program's dialogs through Qt, passing FMainWindow along with each request, and
 * installs this service together with the cursor display.
 */
#include "platform/ui/qt_dialog_service.h"

#include "platform/ui/folder_browser.h"
#include "platform/ui/input_dialogs.h"
#include "platform/ui/qt_cursor_display.h"
#include "platform/ui/qt_message_box.h"

TMessageDialogAnswer TQtDialogService::ShowMessageDialog(const TMessageDialogRequest& request) {
  return ShowQtMessageBox(request, FMainWindow);
}

TInputBoxAnswer TQtDialogService::ShowInputBox(const TInputBoxRequest& request) {
  return ShowQtInputBox(request, FMainWindow);
}

TInputQueryAnswer TQtDialogService::ShowInputQuery(const TInputQueryRequest& request) {
  return ShowQtInputQuery(request, FMainWindow);
}

std::string TQtDialogService::ShowFolderBrowser(const TFolderBrowserRequest& request) {
  return ShowQtFolderBrowser(request, FMainWindow);
}

TQtDialogService& InstallQtUiServices() {
  // Function-local statics are made once and last until the program exits, so the pointers handed
  // over below stay valid and a repeated call installs the same objects.
  static TQtDialogService dialogs;
  static TQtCursorDisplay cursor;
  SetDialogService(&dialogs);
  SetCursorDisplay(&cursor);
  return dialogs;
}
