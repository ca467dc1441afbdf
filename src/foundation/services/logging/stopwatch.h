#pragma once

#include <string>

#include "ground/values/tdatetime.h"

// One stopwatch shared by all callers, for timing work in the trace.

// Sets the stopwatch to now and traces Message.
void TraceStartTimer(const std::string& message, int level = 0);
// Traces Message + " Elapsed time = " + the time since the stopwatch was set
// ("hh:nn:ss.zzz"). Without an earlier start the stopwatch counts from its
// zero value, so the elapsed part shows the current time of day.
void TraceStopTimer(const std::string& message, int level = 0);
// The elapsed part as TraceStopTimer writes it.
std::string FormatElapsedTime(TDateTime elapsed);
