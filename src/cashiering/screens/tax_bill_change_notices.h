#pragma once

#include <string>

class QWidget;
class TQVCustomTaxBillBusinessRules;
class TQVTaxBillBusinessRules;

// The rules' questions asked of the clerk in a confirmation box.
void AskTaxBillQuestionsOfTheClerk(TQVTaxBillBusinessRules& rules);

// The adjustment receipts of the rules' last commit in the receipts
// confirmation, modally; nothing when the commit made none.
void ShowTaxBillChangeReceipts(TQVCustomTaxBillBusinessRules& rules, QWidget* owner);

// The information that the parcel's TIFA/DDA capture may need adjusting,
// when the parcel is on file with active TIFAs.
void WarnOfTIFACapture(const std::string& parcelNbr);
