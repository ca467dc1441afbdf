/*
 * Wraps the dialog service in plain function calls: each one fills a request, passes it to the
 * installed service and reduces the answer to a result or a text. Optional messages also consult a
 * store, before the dialog to see whether to show it and afterwards to keep the user's choice.
 * With no service installed, the calls that reach it throw.
 */
#include "foundation/services/dialogs/message_dialogs.h"

#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/dialogs/optional_message_store.h"

TModalResult MsgDlg(const std::string& Message, TMsgDlgType DialogType, TMsgDlgButtons Buttons, int HelpContext) {
  // The two -1 values ask for the centred position.
  return MsgDlgPosHelp(Message, DialogType, Buttons, HelpContext, -1, -1, std::string());
}

TModalResult MsgDlgPosHelp(const std::string& Message, TMsgDlgType DialogType, TMsgDlgButtons Buttons, int HelpContext,
                           int X, int Y, const std::string& HelpFile) {
  TMessageDialogRequest request;
  request.Message = Message;
  request.DialogType = DialogType;
  request.Buttons = Buttons;
  request.HelpContext = HelpContext;
  request.X = X;
  request.Y = Y;
  request.HelpFile = HelpFile;
  return DialogService().ShowMessageDialog(request).Result;
}

TModalResult MsgWarning(const std::string& Message) {
  return MsgDlg(Message, mtWarning, {mbOK}, 0);
}

bool ShowOptionalMessage(const std::string& Key) {
  return OptionalMessageStore().ReadShowMessage(Key);
}

TModalResult OptionalMsgDlg(const std::string& Message, TMsgDlgType DialogType, TMsgDlgButtons Buttons, int HelpContext,
                            TModalResult DefaultResult, const std::string& Key) {
  // Asked first, so a message that was switched off never reaches the dialog service, not even
  // when none is installed.
  if (!ShowOptionalMessage(Key)) return DefaultResult;
  TMessageDialogRequest request;
  request.Message = Message;
  request.DialogType = DialogType;
  request.Buttons = Buttons;
  request.HelpContext = HelpContext;
  request.WithDoNotShowAgain = true;
  const TMessageDialogAnswer answer = DialogService().ShowMessageDialog(request);
  // Written after every showing, whichever button was pressed: a ticked box stores false, and an
  // unticked one stores true again.
  OptionalMessageStore().WriteShowMessage(Key, !answer.DoNotShowAgain);
  return answer.Result;
}

std::string InputBox(const std::string& Caption, const std::string& Prompt, TMsgDlgButtons Buttons,
                     const std::string& CenterFlag) {
  // Only an exact capital "Y" centres on the main window; "y" does not.
  const TInputBoxAnswer answer = DialogService().ShowInputBox({Caption, Prompt, Buttons, CenterFlag == "Y"});
  switch (answer.Result) {
    case mrOk:
    case mrYes:
    case mrAll:
    case mrYesToAll:
      // The limit is applied here too, so a service that returns 300 characters still yields 255.
      return answer.Text.substr(0, InputTextMaxLength);
    default:
      // A refusal looks the same to the caller as an accepted but empty text.
      return std::string();
  }
}

bool QorInputQuery(const std::string& Caption, const std::string& Prompt, std::string& Value) {
  const TInputQueryAnswer answer = DialogService().ShowInputQuery({Caption, Prompt, Value});
  // Value is written only on acceptance, so a cancelled query leaves the caller's text as it was.
  if (answer.Accepted) Value = answer.Value.substr(0, InputTextMaxLength);
  return answer.Accepted;
}

bool QorPasswordQuery(const std::string& Caption, const std::string& Prompt, std::string& Value) {
  TInputQueryRequest request{Caption, Prompt, Value};
  // The one difference from QorInputQuery, where this member keeps its default of false.
  request.Masked = true;
  const TInputQueryAnswer answer = DialogService().ShowInputQuery(request);
  if (answer.Accepted) Value = answer.Value.substr(0, InputTextMaxLength);
  return answer.Accepted;
}

void NotImplementedMsg(const std::string& Feature) {
  TMessageDialogRequest request;
  request.Message = Feature + " is not functional at this time.  Contact Mavrel for implementation schedule.";
  // Replaces the caption that the information type would otherwise give.
  request.Caption = "Not Implemented";
  request.DialogType = mtInformation;
  request.Buttons = {mbOK};
  DialogService().ShowMessageDialog(request);
}

std::string BrowseForFolder(const std::string& Title, const std::string& InitialFolder, bool ShowNewFolderButton) {
  // Cancelling gives the empty text, so callers must test for it before using the result as a
  // path.
  return DialogService().ShowFolderBrowser({Title, InitialFolder, ShowNewFolderButton});
}
