#pragma once

#include <QPointer>
#include <QWidget>

#include "foundation/services/dialogs/dialog_service.h"

// Shows the program's dialogs with Qt Widgets, owned by (and centred on) the
// modal dialog in front, else the main window once there is one.
class TQtDialogService : public IDialogService {
 public:
  void SetMainWindow(QWidget* mainWindow) { FMainWindow = mainWindow; }
  QWidget* MainWindow() const { return FMainWindow; }

  TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) override;
  TInputBoxAnswer ShowInputBox(const TInputBoxRequest& request) override;
  TInputQueryAnswer ShowInputQuery(const TInputQueryRequest& request) override;
  std::string ShowFolderBrowser(const TFolderBrowserRequest& request) override;

 private:
  QWidget* Owner() const;

  QPointer<QWidget> FMainWindow;
};

// Installs the Qt dialog service, the Qt cursor display and the text entry
// guard for the program.
// Call once the application object exists.
TQtDialogService& InstallQtUiServices();
