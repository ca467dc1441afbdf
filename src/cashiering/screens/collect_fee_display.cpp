/*
 * Shows the collection fee when it is nonzero or the county collects fees.
 */
#include "cashiering/screens/collect_fee_display.h"

#include "taxrules/rules/sysoptions/custom_sys_option.h"

bool ShowsCollectFee(Currency fee) {
  return !fee.IsZero() || TCachedSysOption().GetCountyCollectFees();
}
