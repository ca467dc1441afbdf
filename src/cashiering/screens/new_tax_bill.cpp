/*
 * Runs the new-bill wizard on rules created here and commits the bill once the clerk accepts. The
 * form only borrows the rules: it edits their bill and supplies the comment and receipt type,
 * while ending the edit, by CancelEdit or CommitNew, is done here.
 */
#include "cashiering/screens/new_tax_bill.h"

#include <QWidget>
#include <string>

#include "cashiering/screens/new_tax_bill_form.h"
#include "cashiering/screens/tax_bill_change_notices.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/tool_window_host.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"

bool NewTaxBill() {
  std::unique_ptr<TQVTaxBillBusinessRules> rules = TQVTaxBillBusinessRules::CreateEmpty();
  AskTaxBillQuestionsOfTheClerk(*rules);
  rules->BeginNew();
  auto* owner = dynamic_cast<QWidget*>(QorMainWindow());
  TQVTaxBillNewForm form(*rules, owner);
  form.DisplayData();
  form.SetAuditComments("");
  form.SwitchPage(0);
  if (form.exec() != QDialog::Accepted) {
    rules->CancelEdit();
    return false;
  }
  // Detaches the form, so that changes the commit makes to the bill don't redraw a dialog that has
  // already closed.
  rules->GetQVTaxBill()->OnUIChange = nullptr;
  rules->CommitNew(form.GetAuditComments(), form.GetReceipttype());
  ShowTaxBillBRReceipts(*rules);
  return true;
}

void ShowTaxBillBRReceipts(TQVTaxBillBusinessRules& rules) {
  ShowTaxBillChangeReceipts(rules, dynamic_cast<QWidget*>(QorMainWindow()));
}
