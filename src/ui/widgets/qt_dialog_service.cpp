#include "ui/widgets/qt_dialog_service.h"

#include <QApplication>

#include "ui/widgets/alt_letter_stop.h"
#include "ui/widgets/folder_browser.h"
#include "ui/widgets/input_dialogs.h"
#include "ui/widgets/qt_cursor_display.h"
#include "ui/widgets/qt_message_box.h"

QWidget* TQtDialogService::Owner() const {
  // A box over a modal dialog belongs to it: owned by the main window, it
  // would bring the main window up over the dialog.
  QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal->isVisible() ? modal : FMainWindow.data();
}

TMessageDialogAnswer TQtDialogService::ShowMessageDialog(const TMessageDialogRequest& request) {
  return ShowQtMessageBox(request, Owner());
}

TInputBoxAnswer TQtDialogService::ShowInputBox(const TInputBoxRequest& request) {
  return ShowQtInputBox(request, Owner());
}

TInputQueryAnswer TQtDialogService::ShowInputQuery(const TInputQueryRequest& request) {
  return ShowQtInputQuery(request, Owner());
}

std::string TQtDialogService::ShowFolderBrowser(const TFolderBrowserRequest& request) {
  return ShowQtFolderBrowser(request, Owner());
}

TQtDialogService& InstallQtUiServices() {
  static TQtDialogService dialogs;
  static TQtCursorDisplay cursor;
  SetDialogService(&dialogs);
  SetCursorDisplay(&cursor);
  InstallKeyEntryFilters();
  return dialogs;
}
