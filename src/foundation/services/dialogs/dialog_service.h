#pragma once

#include <optional>
#include <string>

#include "foundation/services/dialogs/msg_dlg_types.h"

// Every message and question of the program goes through one dialog service,
// so that business rules never touch a window. The program installs the
// service that shows real dialogs; tests and the console program install a
// scripted one.

struct TMessageDialogRequest {
  std::string Message;  // shown as it is, never as markup
  TMsgDlgType DialogType = mtInformation;
  TMsgDlgButtons Buttons;
  int HelpContext = 0;
  int X = -1;  // screen position when >= 0; centred on the main window when both are negative
  int Y = -1;
  std::string HelpFile;
  bool WithDoNotShowAgain = false;  // adds the "Do not show this message again" check box
  std::string Caption;              // empty: the caption of the dialog type
  std::optional<TMsgDlgBtn> DefaultButton;  // none: OK, else Yes, else Retry
};

struct TMessageDialogAnswer {
  TModalResult Result = mrNone;
  bool DoNotShowAgain = false;  // the state of the check box, when there is one
};

// The longest text the input box and the input query accept.
constexpr std::size_t InputTextMaxLength = 255;

struct TInputBoxRequest {
  std::string Caption;
  std::string Prompt;
  TMsgDlgButtons Buttons;
  bool CenterOnMainWindow = false;  // otherwise centred on the screen
};

struct TInputBoxAnswer {
  TModalResult Result = mrNone;
  std::string Text;
};

struct TInputQueryRequest {
  std::string Caption;
  std::string Prompt;
  std::string Value;    // the text the edit box starts with
  bool Masked = false;  // the edit box hides what is typed (a password)
};

struct TInputQueryAnswer {
  bool Accepted = false;
  std::string Value;
};

struct TFolderBrowserRequest {
  std::string Title;
  std::string InitialFolder;  // empty: the browser's own start
  bool ShowNewFolderButton = true;
};

class IDialogService {
 public:
  virtual ~IDialogService() = default;

  virtual TMessageDialogAnswer ShowMessageDialog(const TMessageDialogRequest& request) = 0;
  virtual TInputBoxAnswer ShowInputBox(const TInputBoxRequest& request) = 0;
  virtual TInputQueryAnswer ShowInputQuery(const TInputQueryRequest& request) = 0;
  // The chosen folder, or the empty text when the user cancels.
  virtual std::string ShowFolderBrowser(const TFolderBrowserRequest& request) = 0;
};

// The installed service. Until one is installed, every question fails with
// EUnexpectedDialog.
IDialogService& DialogService();

// Installs a service (not owned; nullptr restores the default) and returns the
// one it replaces.
IDialogService* SetDialogService(IDialogService* service);
