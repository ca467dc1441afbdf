#pragma once

#include <functional>
#include <string>

namespace db {

// What the SQL monitor can be shown: one bit per kind of database activity.
enum class TraceFlag : unsigned {
  Prepare = 1u << 0,
  Execute = 1u << 1,
  Fetch = 1u << 2,
  Error = 1u << 3,
  Statement = 1u << 4,  // statements run directly (DDL and scripts)
  Connect = 1u << 5,
  Transaction = 1u << 6,
  Blob = 1u << 7,
  Service = 1u << 8,
  Misc = 1u << 9,
};

using TraceFlags = unsigned;
constexpr TraceFlags NoTrace = 0;
constexpr TraceFlags AllTrace = 0x3ff;

constexpr TraceFlags operator|(TraceFlag a, TraceFlag b) {
  return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}
constexpr TraceFlags operator|(TraceFlags a, TraceFlag b) {
  return a | static_cast<unsigned>(b);
}
constexpr bool HasTraceFlag(TraceFlags flags, TraceFlag flag) {
  return (flags & static_cast<unsigned>(flag)) != 0;
}

// Receives one line of text per traced activity, on the thread that did it.
using TraceHook = std::function<void(TraceFlag kind, const std::string& text)>;

// The process-wide SQL monitor: every connection reports the kinds named both
// in its own monitor flags (Database::SetMonitorFlags) and in `flags` to
// `hook`, whichever part of the program owns the connection. No hook (or
// NoTrace) turns the monitor off.
void SetSqlMonitor(TraceFlags flags, TraceHook hook);

}  // namespace db
