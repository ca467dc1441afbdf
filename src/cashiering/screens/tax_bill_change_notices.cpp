/*
 * Carries tax bill notices between the rules and the clerk: questions raised by the rules become
 * confirmation boxes, receipts made by a change are listed for confirmation, and a parcel with
 * active TIFAs brings up a warning. Each function works by itself and keeps no state between
 * calls.
 */
#include "cashiering/screens/tax_bill_change_notices.h"

#include "cashiering/screens/receipt_confirmation.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"

void AskTaxBillQuestionsOfTheClerk(TQVTaxBillBusinessRules& rules) {
  // The handler captures nothing, so it may be called long after this function has returned; the
  // clerk's button goes back to the rules through answer.
  rules.OnAskQuestion = [](TQORCustomBusinessRules&, const std::string& question, TMsgDlgButtons buttons,
                           int& answer) { answer = MsgDlg(question, mtConfirmation, buttons, 0); };
}

void ShowTaxBillChangeReceipts(TQVCustomTaxBillBusinessRules& rules, QWidget* owner) {
  if (rules.GetEditReceiptCount() <= 0) return;
  std::string ids;
  for (int i = 0; i < rules.GetEditReceiptCount(); ++i) {
    // The comma goes in before every id but the first, so receipts 12 and 15 give "12,15".
    if (!ids.empty()) ids += ",";
    ids += std::to_string(rules.GetEditResult(i).TaxReceiptID);
  }
  TQVTaxReceiptConfirmationForm confirmation(owner);
  confirmation.DisplayData(ids);
  confirmation.exec();
}

void WarnOfTIFACapture(const std::string& parcelNbr) {
  TTblParcel* parcel = TTblParcel_ByPK(parcelNbr);
  if (parcel == nullptr || !parcel->GetHasActiveTIFAS()) return;
  MsgDlg("This parcel is subject to a TIFA/DDA Capture, your changes here may require adjustments to the TIFA/DDA "
         "information.",
         mtInformation, TMsgDlgButtons{mbOK}, 0);
}
