/*
 * Takes one stored bill through an edit: the refusals and questions come first, then the modal
 * wizard, then the commit. The bill, its rules object and the form work on the same data, so what
 * the clerk enters changes the bill while the wizard is open. CancelEdit must therefore follow a
 * wizard that was not accepted.
 */
#include "cashiering/screens/edit_tax_bill.h"

#include <QWidget>
#include <memory>
#include <string>

#include "cashiering/screens/edit_tax_bill_form.h"
#include "cashiering/screens/tax_bill_change_notices.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "framework/screens/tool_window_host.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

const char* const BrokenTrailWarning =
    "The current levy amounts within this tax bill differ from their original values, but a full audit trail of BOR "
    "receipts to support this is missing. Adding additional edits could cause invalid data results, and Mavrel "
    "should be consulted before proceeding.\r\n\r\nDo you want to continue with this update?";
const char* const SettlementCycleQuestion =
    "This tax period is in the Settlement Cycle. Do you still want to record a change?";

bool AskEditYesNo(const std::string& question) {
  return MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

// An XNPHP bill may be changed only in its exemption's first year.
bool EditBlockedByXNPHP(const TQVTaxBill& bill) {
  // With an exemption begun in 2021, the 2021 bill passes and the 2022 bill is blocked.
  const int year = TaxPeriodToYear(bill.GetTaxperiod());
  int startYear = 0;
  const bool active = TTblParcelLevyXBusinessRules::ParcelIsActiveNPHP(bill.GetParcelnbr(), year, startYear);
  // Zero matches no bill year, so a bill still holding the XNPHP exemption is blocked once its
  // parcel is no longer active.
  if (!active) startYear = 0;
  if (active && year != startYear) return true;
  return bill.GetTaxexemptionidCurrent() == XNPHPTaxExemptionID && year != startYear;
}

}  // namespace

bool EditTaxBill(int32_t taxBillID) {
  // The cast also gives null for a null result, so a missing bill ends here.
  auto* bill = dynamic_cast<TQVTaxBill*>(Storage()->TViewTaxbillsDenials_ByPK(taxBillID));
  if (bill == nullptr) return false;
  TQVTaxBillBusinessRules rules(bill);
  AskTaxBillQuestionsOfTheClerk(rules);
  if (EditBlockedByXNPHP(*bill)) return false;
  if (!bill->CheckEditReceiptTrail() && MsgDlg(BrokenTrailWarning, mtWarning, TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return false;
  const TTaxUnitControlBO* control = bill->GetTaxUnitControl();
  if (control != nullptr && control->GetBillingCycle(0) == TBillingCycle::bcPostSettlement &&
      !AskEditYesNo(SettlementCycleQuestion)) {
    // BeginEdit has not run yet, but the rules may already be out of view mode, and that state
    // must not be left behind.
    if (rules.GetMode() != TQVTaxBillMode::tbmView) rules.CancelEdit();
    return false;
  }
  rules.BeginEdit();

  auto* owner = dynamic_cast<QWidget*>(QorMainWindow());
  TQVEditTaxBillForm form(rules, owner);
  WarnOfTIFACapture(bill->GetParcelnbr());
  form.DisplayData(*bill, false);
  form.SetAuditComments("");
  // The argument is a move, not a page number: zero stays on the first step and sets its focus.
  form.SwitchPage(0);
  if (form.exec() != QDialog::Accepted) {
    rules.CancelEdit();
    return false;
  }
  // The handler paints the form, which is closed by now, so the commit must not call it.
  bill->OnUIChange = nullptr;
  rules.CommitEdit(form.GetAuditComments(), form.GetReceipttype());
  if (bill->DenialAffected)
    MsgDlg("Levy amounts on this bill have changed which were previously referenced on a denial bill.\r\n\r\n"
           "The denial bill will also need to be edited also in order to determine the new denied amount.",
           mtWarning, TMsgDlgButtons{mbOK}, 0);
  ShowTaxBillChangeReceipts(rules, owner);
  return true;
}
