#pragma once

#include <cstdint>

// Splits the bill of that key to child parcels through the split wizard, one
// committed split per pass while the clerk chooses "Split &Again"; true when
// at least one split was committed.
bool SplitTaxBill(int32_t taxBillID);
