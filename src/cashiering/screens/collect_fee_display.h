#pragma once

#include "ground/values/currency.h"

// The county's collection fee is shown where the county collects fees, and
// wherever an amount on screen holds one, so the parts add up to the total.
bool ShowsCollectFee(Currency fee);
