#pragma once

#include <cstdint>

// Edits the bill of that key through the edit wizard and commits the change;
// true when an edit was committed.
bool EditTaxBill(int32_t taxBillID);
