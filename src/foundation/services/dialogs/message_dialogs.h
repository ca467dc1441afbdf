#pragma once

#include <string>

#include "foundation/services/dialogs/msg_dlg_types.h"

// The program's message box and simple questions, all shown by the installed
// dialog service (dialog_service.h).

// Shows Message with the caption and icon of DialogType and one button per
// member of Buttons, centred on the main window; returns the button's result.
TModalResult MsgDlg(const std::string& Message, TMsgDlgType DialogType, TMsgDlgButtons Buttons, int HelpContext);

// As MsgDlg, placed at X (when X >= 0) and Y (when Y >= 0).
TModalResult MsgDlgPosHelp(const std::string& Message, TMsgDlgType DialogType, TMsgDlgButtons Buttons, int HelpContext,
                           int X, int Y, const std::string& HelpFile);

// A warning with an OK button.
TModalResult MsgWarning(const std::string& Message);

// Whether the optional message Key is still to be shown (true until the user
// switches it off).
bool ShowOptionalMessage(const std::string& Key);

// A message the user may switch off for good with "Do not show this message
// again". Once switched off, returns DefaultResult without showing anything.
TModalResult OptionalMsgDlg(const std::string& Message, TMsgDlgType DialogType, TMsgDlgButtons Buttons, int HelpContext,
                            TModalResult DefaultResult, const std::string& Key);

// A prompt with an empty edit box (at most 255 characters) and the chosen
// buttons. Returns the text when closed with OK, Yes, All or YesToAll, else
// the empty text. CenterFlag "Y" centres it on the main window, anything
// else on the screen.
std::string InputBox(const std::string& Caption, const std::string& Prompt, TMsgDlgButtons Buttons,
                     const std::string& CenterFlag);

// A prompt with an edit box holding Value and OK and Cancel. On OK, Value
// takes the edited text and the result is true; otherwise Value is unchanged.
bool QorInputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value);

// As QorInputQuery, with the typed text hidden (passwords).
bool QorPasswordQuery(const std::string& Caption, const std::string& Prompt, std::string& Value);

// Tells the user that the named feature does not work yet ("Not Implemented").
void NotImplementedMsg(const std::string& Feature);

// The folder the user picks, or the empty text when the user cancels.
std::string BrowseForFolder(const std::string& Title, const std::string& InitialFolder, bool ShowNewFolderButton);
