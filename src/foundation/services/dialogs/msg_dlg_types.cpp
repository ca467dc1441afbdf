/*
 * Maps message buttons to modal results and picks the buttons that Return and Escape stand for.
 */
#include "foundation/services/dialogs/msg_dlg_types.h"

namespace {

// The order of preference decides, not the order in which the set was built: a set of No and Yes
// gives Yes for Return and No for Escape. When nothing matches, button keeps the caller's value.
bool FirstPresent(TMsgDlgButtons buttons, std::initializer_list<TMsgDlgBtn> preference, TMsgDlgBtn& button) {
  for (TMsgDlgBtn candidate : preference) {
    if (buttons.Contains(candidate)) {
      button = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

TModalResult ModalResultOfButton(TMsgDlgBtn button) {
  switch (button) {
    case mbYes:
      return mrYes;
    case mbNo:
      return mrNo;
    case mbOK:
      return mrOk;
    case mbCancel:
      return mrCancel;
    case mbAbort:
      return mrAbort;
    case mbRetry:
      return mrRetry;
    case mbIgnore:
      return mrIgnore;
    case mbAll:
      return mrAll;
    case mbNoToAll:
      return mrNoToAll;
    case mbYesToAll:
      return mrYesToAll;
    case mbHelp:
      return mrNone;
  }
  return mrNone;
}

bool DefaultMessageButton(TMsgDlgButtons buttons, TMsgDlgBtn& button) {
  return FirstPresent(buttons, {mbOK, mbYes, mbRetry}, button);
}

bool EscapeMessageButton(TMsgDlgButtons buttons, TMsgDlgBtn& button) {
  return FirstPresent(buttons, {mbCancel, mbNo, mbOK}, button);
}
