/*
 * Sends each trace message as one datagram over a socket opened and closed for that message, so a
 * viewer can come or go between messages. Trace looks for the viewer first, then stamps the text
 * from a clock shared by the process and moves that clock on.
 */
#include "foundation/services/logging/trace.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "foundation/services/files/format_text.h"
#include "foundation/services/files/local_clock.h"
#include "foundation/services/files/system_info.h"
#include "foundation/services/logging/log_file.h"
#include "ground/values/qor_strings.h"

namespace {

constexpr int64_t MillisecondsPerDay = 24 * 60 * 60 * 1000;

struct TraceClock {
  int64_t timeOfDay = 0;  // milliseconds since midnight of the previous message
  int64_t date = 0;       // its date number
};

TraceClock& Clock() {
  static TraceClock clock;
  return clock;
}

void SetClock(TDateTime now, int64_t milliseconds) {
  Clock().timeOfDay = milliseconds;
  Clock().date = static_cast<int64_t>(DateOf(now));
}

int64_t MillisecondsOfDay(TDateTime now) {
  // Rounding in the last half millisecond before midnight can give 86400000; the remainder turns
  // that into 0.
  return static_cast<int64_t>(std::llround(TimeOf(now) * MillisecondsPerDay)) % MillisecondsPerDay;
}

// A socket connected to the listening viewer, or -1.
int ConnectToViewer() {
  const std::string path = TraceSocketPath();
  sockaddr_un address{};
  // The path must be shorter than sun_path, because the copy below also takes its terminating
  // zero.
  if (path.empty() || path.size() >= sizeof address.sun_path) return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string TraceSocketPath() {
  // The folder is joined without a separator, so it has to end with one.
  const std::string folder = XdgRuntimeDir();
  return folder.empty() ? std::string() : folder + TraceWindowClassName + ".socket";
}

void ResetTraceClock() {
  const TDateTime now = foundation_clock::LocalNow();
  SetClock(now, MillisecondsOfDay(now));
}

void Trace(const std::string& message, int level) {
  const int fd = ConnectToViewer();
  // With no viewer the clock stays untouched, so the next delta counts from the last stamped
  // message or reset.
  if (fd < 0) return;
  const TDateTime now = foundation_clock::LocalNow();
  const int64_t t = MillisecondsOfDay(now);
  // With the clock at 4200 and t at 5000, the prefix reads "[5000, delta(800)]".
  const std::string text = foundation_text::FormatText("[%lld, delta(%lld)]\r\n", static_cast<long long>(t),
                                                       static_cast<long long>(t - Clock().timeOfDay)) +
                           message;
  SetClock(now, t);
  std::string datagram(sizeof(int32_t), '\0');
  const int32_t level32 = level;
  std::memcpy(datagram.data(), &level32, sizeof level32);
  datagram.append(text);
  datagram.push_back('\0');
  // MSG_DONTWAIT drops the message rather than block the caller when the viewer's queue is full,
  // and MSG_NOSIGNAL prevents SIGPIPE; the result is ignored because tracing must not disturb the
  // program.
  send(fd, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  close(fd);
}

void TraceFmt(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = foundation_text::FormatTextV(format, args);
  va_end(args);
  Trace(message);
}

void TraceException(const std::exception& error, int level) {
  Trace(FormattedException(error), level);
}
