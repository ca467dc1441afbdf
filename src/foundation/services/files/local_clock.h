#pragma once

#include "ground/values/tdatetime.h"

namespace foundation_clock {

// The machine's current local date and time, to the millisecond.
TDateTime LocalNow();

}  // namespace foundation_clock
