/*
 * Takes one reading of the system clock and derives both the whole seconds and the milliseconds
 * from it, so the two parts belong to the same instant.
 */
#include "foundation/services/files/local_clock.h"

#include <chrono>
#include <ctime>

namespace foundation_clock {

TDateTime LocalNow() {
  const auto now = std::chrono::system_clock::now();
  // The remainder drops the whole seconds: 1234567 ms leaves 567.
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec, static_cast<int>(millis));
}

}  // namespace foundation_clock
