/*
 * Checks trace messages by playing the viewer that receives them over a local datagram socket. A
 * message is a 32-bit level followed by text and a closing zero byte. The viewer has to be bound
 * before anything is traced, and the sandbox has to exist before the viewer, since it settles
 * where the socket lies. Without a viewer tracing must stay silent.
 */
#include "foundation/services/logging/trace.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <regex>

#include "foundation/services/logging/stopwatch.h"
#include "ground/values/tdatetime.h"
#include "support/foundation/services/temp_folder.h"

namespace {

// A trace viewer listening on the trace socket.
class TraceViewer {
 public:
  TraceViewer() {
    fd_ = socket(AF_UNIX, SOCK_DGRAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the zeroed structure then supplies the
    // end of the string.
    std::strncpy(address.sun_path, TraceSocketPath().c_str(), sizeof address.sun_path - 1);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  ~TraceViewer() { close(fd_); }

  // The next message: its level and text (without the closing zero), or
  // level -1 when nothing came.
  std::pair<int, std::string> Receive() const {
    char buffer[65536];
    // Does not wait: when nothing has arrived, recv gives -1 and the size check below turns that
    // into level -1.
    const ssize_t size = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    // The shortest valid message is 5 bytes, a level and the closing zero. The size is tested
    // first, so buffer[size - 1] is never read for an empty or failed receive.
    if (size < static_cast<ssize_t>(sizeof(int32_t)) + 1 || buffer[size - 1] != '\0') return {-1, {}};
    int32_t level = 0;
    std::memcpy(&level, buffer, sizeof level);
    // A message of 7 bytes holds 7 - 4 - 1 = 2 characters of text.
    return {level, std::string(buffer + sizeof level, static_cast<size_t>(size) - sizeof level - 1)};
  }

 private:
  int fd_ = -1;
};

TEST(Trace, MessagesReachAListeningViewer) {
  ProgramSandbox program;
  TraceViewer viewer;
  Trace("select * from PARCEL", 3);
  const auto [level, text] = viewer.Receive();
  EXPECT_EQ(level, 3);
  // The delta may be negative, so the pattern allows a minus sign.
  EXPECT_TRUE(std::regex_match(text, std::regex(R"(\[\d+, delta\(-?\d+\)\]\r\nselect \* from PARCEL)"))) << text;

  TraceFmt("%d statements", 12);
  EXPECT_TRUE(viewer.Receive().second.ends_with("]\r\n12 statements"));
}

TEST(Trace, NoViewerMeansNothingHappens) {
  ProgramSandbox program;
  EXPECT_NO_THROW(Trace("nobody listens"));
  // Without a runtime folder there is no socket path at all, a different case from a path nobody
  // listens on.
  ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", "");
  EXPECT_EQ(TraceSocketPath(), "");
  EXPECT_NO_THROW(Trace("nobody listens"));
}

TEST(Trace, StopwatchTracesTheElapsedTime) {
  ProgramSandbox program;
  TraceViewer viewer;
  TraceStartTimer("import");
  // Starting the timer sends a message too; it must be taken off the socket before the one with
  // the elapsed time can be read.
  EXPECT_TRUE(viewer.Receive().second.ends_with("\r\nimport"));
  TraceStopTimer("import done");
  const std::string text = viewer.Receive().second;
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(\r\nimport done Elapsed time = 00:00:\d\d\.\d{3}$)"))) << text;
  // Milliseconds are padded to three digits, so 45 becomes 045.
  EXPECT_EQ(FormatElapsedTime(EncodeTime(1, 2, 3, 45)), "01:02:03.045");
}

}  // namespace
