#pragma once

#include "ground/values/currency.h"

// Money is received in cents: an amount with a fraction of a cent is refused
// with EVNSBRException before anything is computed from it.
void CheckWholeCents(Currency amount);
