#pragma once

class TQVTaxBillBusinessRules;

// Raises a bill the roll did not bring through the new-bill wizard and
// commits it; true when a new bill was committed.
bool NewTaxBill();

// Lists the receipts of the rules' last commit in the receipts confirmation;
// nothing when it made none.
void ShowTaxBillBRReceipts(TQVTaxBillBusinessRules& rules);
