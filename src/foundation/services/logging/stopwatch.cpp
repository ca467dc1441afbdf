/*
 * Times work through one start value shared by the process: a second start replaces the first,
 * while a stop leaves it, so several stops can measure from the same start.
 */
#include "foundation/services/logging/stopwatch.h"

#include "foundation/services/files/format_text.h"
#include "foundation/services/files/local_clock.h"
#include "foundation/services/logging/trace.h"
#include "ground/values/qor_strings.h"

namespace {

TDateTime& StopwatchStart() {
  static TDateTime start = 0;
  return start;
}

}  // namespace

void TraceStartTimer(const std::string& message, int level) {
  StopwatchStart() = foundation_clock::LocalNow();
  Trace(message, level);
}

void TraceStopTimer(const std::string& message, int level) {
  const std::string elapsed = FormatElapsedTime(foundation_clock::LocalNow() - StopwatchStart());
  Trace(foundation_text::FormatText("%s Elapsed time = %s", message.c_str(), elapsed.c_str()), level);
}

std::string FormatElapsedTime(TDateTime elapsed) {
  // A local clock set back since the start gives a negative span, which is shown as 00:00:00.000.
  const TimeParts time = DecodeTime(elapsed < 0 ? 0 : elapsed);
  return foundation_text::FormatText("%02d:%02d:%02d.%03d", time.hour, time.minute, time.second, time.millisecond);
}
