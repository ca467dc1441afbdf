#pragma once

#include <cstdint>

// What changed on an editable bill since the screen last looked, one bit per
// kind of change; the screens show again what the bits name.
using TQVTaxBillUIChanges = uint16_t;

enum TQVTaxBillUIChange : int {
  tbuiValues = 0,            // assessed, equalized, taxable, homestead or a factor
  tbuiLevyLines = 1,         // a levy added or removed, or an amount recalculated
  tbuiTotals = 2,            // totals recomputed
  tbuiSplitInfo = 4,         // the split information
  tbuiParcelAccepted = 5,    // whether the child or new parcel was accepted
  tbuiLevyAdded = 6,         // a levy was added
  tbuiOwnerSelectable = 7,   // whether an owner may be chosen for the parcel
  tbuiNewParcel = 9,         // the new parcel's number, township, range or section
  tbuiBillOrCycleError = 10, // a bill-exists or billing-cycle error was raised
  tbuiAdminFeeOn = 11,       // the administration fee was switched on
};

constexpr TQVTaxBillUIChanges UIChangeBit(int bit) {
  return static_cast<TQVTaxBillUIChanges>(1u << bit);
}

// Bits 0 to 11 except 8.
constexpr TQVTaxBillUIChanges FullUIChanges = 3839;
