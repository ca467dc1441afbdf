#pragma once

#include <array>

#include "foundation/services/dialogs/msg_dlg_types.h"

// What a button of the program's dialogs is called and says, in the order
// the dialogs lay them out.
struct TDialogButtonText {
  TMsgDlgBtn Button;
  const char* Name;               // the object name, and the input box's caption
  const char* MessageBoxCaption;  // with the mnemonic of the message box
};

extern const std::array<TDialogButtonText, MsgDlgBtnCount> DialogButtonTexts;
