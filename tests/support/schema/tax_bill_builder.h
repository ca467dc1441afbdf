#pragma once

#include <string>

#include "ground/db/database.h"

// Builds `count` parcels of period `period` in the engine, in transactions of
// a few thousand bills: each with an owner contact (category OWNER) and one bill with
// the five levy lines of the period's levies FEE (method A), CNTY (M),
// DRAIN (S), SCHOP (H) and TWP (M), which it creates first. Parcel numbers
// ("47-" and seven digits) and owner names are scrambled against the order
// in which bills are made, so that key order, parcel order and owner order
// all differ. `count` must not be a multiple of 7919 or 104729.
void BuildTaxBills(db::Database& database, int count, const std::string& period = "W24");

// The parcel number of the i-th parcel made (0-based).
std::string BuiltParcelNumber(int i, int count);
