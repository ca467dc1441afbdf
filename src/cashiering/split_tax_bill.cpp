/*
 * Splits a bill in a loop, one dialog and one edit per pass, until the clerk cancels or asks for
 * no further split. Every BeginSplit is closed by either CommitSplit or CancelEdit before the next
 * pass. The result is true once a pass was committed, even if a later one is cancelled.
 */
#include "cashiering/split_tax_bill.h"

#include <QWidget>
#include <string>

#include "cashiering/split_tax_bill_form.h"
#include "cashiering/tax_bill_change_notices.h"
#include "foundation/dialogs/message_dialogs.h"
#include "platform/ui/framework/tool_window_host.h"
#include "storage/storage.h"
#include "storage/storage_access.h"
#include "taxrules/taxbills/qv_tax_bill.h"
#include "taxrules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/taxperiods/tax_unit_control_bo.h"

namespace {

bool SplitInSettlementCycleConfirmed(const TQVTaxBill& bill) {
  const TTaxUnitControlBO* control = bill.GetTaxUnitControl();
  // Without a control record there is no cycle to warn about, so the split goes ahead unasked.
  if (control == nullptr || control->GetBillingCycle(0) != TBillingCycle::bcPostSettlement) return true;
  return MsgDlg("This tax period is in the Settlement Cycle. Do you still want to record a change?", mtConfirmation,
                TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

}  // namespace

bool SplitTaxBill(int32_t taxBillID) {
  auto* bill = dynamic_cast<TQVTaxBill*>(Storage()->TViewTaxbillsDenials_ByPK(taxBillID));
  // Covers both a missing bill and an object of another type, as the cast gives null for either.
  if (bill == nullptr) return false;
  TQVTaxBillBusinessRules rules(bill);
  rules.OnAskQuestion = [](TQORCustomBusinessRules&, const std::string& question, TMsgDlgButtons buttons,
                           int& answer) { answer = MsgDlg(question, mtConfirmation, buttons, 0); };
  auto* owner = dynamic_cast<QWidget*>(QorMainWindow());
  bool committed = false;
  bool again = true;
  for (bool firstPass = true; again; firstPass = false) {
    rules.BeginSplit();
    // Asked on the first pass only; by now the edit is open, so a No has to cancel it.
    if (firstPass && !SplitInSettlementCycleConfirmed(*bill)) {
      rules.CancelEdit();
      break;
    }
    TQVTaxBillSplitScreen1Form form(owner);
    form.DisplayData(rules);
    if (form.exec() != QDialog::Accepted) {
      bill->OnUIChange = nullptr;
      rules.CancelEdit();
      break;
    }
    again = form.Again();
    // Cleared before the commit, as before the cancel above, so no handler stays on the bill when
    // this pass's form is destroyed.
    bill->OnUIChange = nullptr;
    rules.CommitSplit();
    committed = true;
    ShowTaxBillChangeReceipts(rules, owner);
  }
  return committed;
}
