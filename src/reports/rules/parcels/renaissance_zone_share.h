#pragma once

// The share (in percent) of a parcel's values that a renaissance-zone levy
// exemption ending in `finalYear` exempts in `taxYear`: 100, then 75, 50 and
// 25 over the last three years of the exemption. The caller has checked that
// the exemption covers the year.
int RenZoneExemptPercent(int taxYear, int finalYear);
