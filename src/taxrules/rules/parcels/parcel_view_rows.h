#pragma once

#include <string>

#include "ground/values/tdatetime.h"
#include "data/models/views/view_parcel_districtswithjoin.h"
#include "data/models/views/view_parcellegals.h"

// A row of the parcel's district view with its multiplier as shown on the
// master-file page.
class TParcelDistrict : public TCustomViewParcelDistrictswithjoin {
 public:
  // The multiplier in the general number form ("1.5"); empty when it is 0.
  std::string GetFlatRateMultiplierStr() const;
};

// One legal description of the parcel view.
class TParcelLegal : public TCustomViewParcellegal {};

// A parcel's legal descriptions, ordered by as-of date.
class TVNSParcelLegals : public TViewParcellegals {
 public:
  TVNSParcelLegals();

  TParcelLegal* GetItem(int index) const;
  // The row dated exactly `date`, searched from the newest; null when none.
  TParcelLegal* ItemAsOfDate(TDateTime date) const;
};
