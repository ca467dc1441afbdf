/*
 * Calls write again from the first unwritten byte until nothing is left; empty text succeeds
 * without any call.
 */
#include "foundation/services/files/write_all.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}
