#include "cashiering/screens/setter_refusal.h"

#include <QWidget>
#include <exception>

#include "foundation/services/dialogs/message_dialogs.h"

bool ApplyOrRestore(QWidget* control, const std::function<void()>& apply, const std::function<void()>& restore,
                    TMsgDlgType boxType) {
  try {
    apply();
    return true;
  } catch (const std::exception& refusal) {
    restore();
    MsgDlg(refusal.what(), boxType, TMsgDlgButtons{mbOK}, 0);
    control->setFocus();
    return false;
  }
}
