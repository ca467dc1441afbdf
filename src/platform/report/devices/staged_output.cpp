/*
 * Collects written bytes in memory and passes them to an already created staged file in blocks of
 * 64 KB or more. Writes through QIODevice arrive in writeData, which fills buffer_ until
 * flushBuffer empties it to the descriptor. The first error stays in error_, and failure() is
 * conclusive after close() has written the rest.
 */
#include "platform/report/devices/staged_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/report/device.h"

namespace report {

namespace {

constexpr size_t BufferSize = 64 * 1024;

}  // namespace

StagedOutput::StagedOutput(std::string path, const std::string& stagedName) : path_(std::move(path)) {
  // Without O_CREAT the open fails unless the staged file exists.
  fd_ = ::open(stagedName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd_ < 0) throw DeviceError("Cannot create the file \"" + path_ + "\": " + std::strerror(errno));
  QIODevice::open(QIODevice::WriteOnly);
}

StagedOutput::~StagedOutput() {
  // Bytes still in buffer_ are dropped here; close() writes them.
  if (fd_ >= 0) ::close(fd_);
}

void StagedOutput::put(std::string_view bytes) {
  write(bytes.data(), static_cast<qint64>(bytes.size()));
}

qint64 StagedOutput::readData(char*, qint64) {
  return -1;
}

qint64 StagedOutput::writeData(const char* data, qint64 size) {
  if (error_ != 0 || fd_ < 0) return -1;
  buffer_.append(data, static_cast<size_t>(size));
  if (buffer_.size() >= BufferSize) flushBuffer();
  return error_ == 0 ? size : -1;
}

void StagedOutput::flushBuffer() {
  size_t done = 0;
  while (error_ == 0 && done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    // An interrupted write is repeated from the same offset.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? errno : EIO;
      break;
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

void StagedOutput::close() {
  if (fd_ < 0) return;
  flushBuffer();
  if (::close(fd_) != 0 && error_ == 0) error_ = errno;
  fd_ = -1;
  QIODevice::close();
}

std::string StagedOutput::failure() const {
  return error_ == 0 ? std::string() : std::string(std::strerror(error_));
}

}  // namespace report
