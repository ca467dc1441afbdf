#include "cashiering/screens/setter_refusal.h"

#include <QWidget>
#include <exception>

#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "ui/controls/currency_edits.h"

bool ApplyOrRestore(QWidget* control, const std::function<void()>& apply, const std::function<void()>& restore,
                    TMsgDlgType boxType) {
  try {
    // A money box holding a text it does not take gives nothing to the rules:
    // it is refused here in its own words, before a redraw could hide it.
    if (const auto* money = qobject_cast<const TQorMoneyEditBase*>(control)) money->CheckText();
    apply();
    return true;
  } catch (const std::exception& refusal) {
    restore();
    if (HandledAsConnectionLoss(refusal)) return false;
    MsgDlg(refusal.what(), boxType, TMsgDlgButtons{mbOK}, 0);
    control->setFocus();
    return false;
  }
}

void TellMovedTenders(TTaxReceiptPayments& list) {
  const std::string notice = list.TakeTenderNotices();
  if (!notice.empty()) MsgDlg(notice, mtInformation, TMsgDlgButtons{mbOK}, 0);
}
