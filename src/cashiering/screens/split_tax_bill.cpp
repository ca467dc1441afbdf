/*
 * Runs the split wizard over one tax bill in a loop, with one rules object shared by the passes
 * and a new form for each. A pass begins the split, lets the clerk enter it, then commits or
 * cancels; the form itself does neither. An exception before the first commit goes on to the
 * caller, while one after it ends the loop and still answers true.
 */
#include "cashiering/screens/split_tax_bill.h"

#include <QWidget>
#include <string>

#include "cashiering/screens/split_tax_bill_form.h"
#include "cashiering/screens/tax_bill_change_notices.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/tool_window_host.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

bool SplitInSettlementCycleConfirmed(const TQVTaxBill& bill) {
  const TTaxUnitControlBO* control = bill.GetTaxUnitControl();
  if (control == nullptr || control->GetBillingCycle(0) != TBillingCycle::bcPostSettlement) return true;
  return MsgDlg("This tax period is in the Settlement Cycle. Do you still want to record a change?", mtConfirmation,
                TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

// One pass: begin, the wizard, then the commit or the cancel. False when
// the clerk stopped.
bool RunSplitPass(TQVTaxBillBusinessRules& rules, bool firstPass, QWidget* owner, bool& again) {
  TQVTaxBill& bill = *rules.GetQVTaxBill();
  rules.BeginSplit();
  // BeginSplit has already run here, so a No has to go through CancelEdit. Later passes skip the
  // question.
  if (firstPass && !SplitInSettlementCycleConfirmed(bill)) {
    rules.CancelEdit();
    return false;
  }
  TQVTaxBillSplitScreen1Form form(owner);
  form.DisplayData(rules);
  const bool accepted = form.exec() == QDialog::Accepted;
  // The form lives until this function returns, so its handler is taken off first: neither
  // CancelEdit nor CommitSplit then redraws the closed wizard.
  bill.OnUIChange = nullptr;
  if (!accepted) {
    rules.CancelEdit();
    return false;
  }
  again = form.Again();
  rules.CommitSplit();
  ShowTaxBillChangeReceipts(rules, owner);
  return true;
}

}  // namespace

bool SplitTaxBill(int32_t taxBillID) {
  auto* bill = dynamic_cast<TQVTaxBill*>(Storage()->TViewTaxbillsDenials_ByPK(taxBillID));
  if (bill == nullptr) return false;
  TQVTaxBillBusinessRules rules(bill);
  AskTaxBillQuestionsOfTheClerk(rules);
  auto* owner = dynamic_cast<QWidget*>(QorMainWindow());
  bool committed = false;
  bool again = true;
  for (bool firstPass = true; again; firstPass = false) {
    try {
      if (!RunSplitPass(rules, firstPass, owner, again)) break;
    } catch (const EAbort&) {
      // Once a split is committed, an abort just ends the loop, without a message.
      if (!committed) throw;
      break;
    } catch (const std::exception& error) {
      if (!committed) throw;
      // The splits made stand: the caller must still show them.
      if (!HandledAsConnectionLoss(error)) MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
      break;
    }
    committed = true;
  }
  return committed;
}
