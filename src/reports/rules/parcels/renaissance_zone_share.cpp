/*
 * Steps the exempt percentage down as the exemption's final year approaches.
 */
#include "reports/rules/parcels/renaissance_zone_share.h"

// With finalYear 2025, the year 2022 gives 100, 2023 gives 75, 2024 gives 50 and 2025 gives 25.
int RenZoneExemptPercent(int taxYear, int finalYear) {
  if (finalYear == taxYear + 2) return 75;
  if (finalYear == taxYear + 1) return 50;
  if (finalYear == taxYear) return 25;
  return 100;
}
