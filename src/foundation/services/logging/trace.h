#pragma once

#include <exception>
#include <string>

// Short diagnostic messages for a trace viewer. A viewer listens on a local
// datagram socket in the user's runtime folder; each message arrives as one
// datagram: the level as a 32-bit integer in host order, then the text and a
// zero byte. When no viewer listens, tracing does nothing. Tracing never raises.

inline constexpr const char* TraceWindowClassName = "TQorTraceForm";
inline constexpr const char* TraceWindowCaption = "QOR Trace Window";

// $XDG_RUNTIME_DIR/TQorTraceForm.socket; empty when there is no runtime folder.
std::string TraceSocketPath();

// Sends "[t, delta(d)]" + line break + Message, t being the time of day in
// milliseconds and d the milliseconds since the previous trace message.
void Trace(const std::string& message, int level = 0);
void TraceFmt(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The exception's class name and message with the date and time.
void TraceException(const std::exception& error, int level = 0);

// Sets the time of the previous trace message to now.
void ResetTraceClock();
