/*
 * Creates files that are either complete or absent, from bytes in memory or from another file.
 * Both functions work through a NewFile: its constructor takes the name, Write may run many times,
 * and Complete must come last, because the destructor removes a file that was not completed.
 */
#include "platform/images/new_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "foundation/services/files/file_errors.h"

namespace {

// A file that must not exist yet, written whole or not at all: what was
// written of it is removed when writing fails.
class NewFile {
 public:
  // When open fails the constructor throws and the destructor does not run, so a file that already
  // had the name is not unlinked.
  explicit NewFile(const std::string& fileName)
      : fileName_(fileName), fd_(open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)) {
    if (fd_ < 0) throw EQorFileError("Unable to create \"" + fileName_ + "\". " + std::strerror(errno));
  }
  ~NewFile() {
    if (fd_ >= 0) close(fd_);
    if (!complete_) unlink(fileName_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  void Write(const char* data, size_t size) {
    while (size > 0) {
      const ssize_t written = write(fd_, data, size);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) throw EQorFileError("Unable to write \"" + fileName_ + "\". " + std::strerror(errno));
      // write may take only part of the data: if 4096 of 65536 bytes went out, the next round
      // offers the other 61440.
      data += written;
      size -= static_cast<size_t>(written);
    }
  }
  void Complete() {
    // fd_ is cleared first so that the destructor does not close the descriptor again. A failing
    // close leaves complete_ false, and the file is removed.
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) throw EQorFileError("Unable to write \"" + fileName_ + "\". " + std::strerror(errno));
    complete_ = true;
  }

 private:
  std::string fileName_;
  int fd_;
  bool complete_ = false;
};

}  // namespace

void WriteNewFile(const std::string& fileName, std::string_view bytes) {
  NewFile file(fileName);
  file.Write(bytes.data(), bytes.size());
  file.Complete();
}

void CopyToNewFile(const std::string& source, const std::string& target) {
  // Opened without waiting: a pipe or a device would block the open or the
  // reads for as long as nobody writes to it.
  const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (in < 0) throw EQorFileError("Unable to open \"" + source + "\". " + std::strerror(errno));
  try {
    struct stat info {};
    // Asked of the open descriptor, not of the name, so the file checked is the one that will be
    // read.
    if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode))
      throw EQorFileError("\"" + source + "\" is not a plain file and cannot be copied.");
    fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
    // Created only once the source has passed, and inside the try, so a failed read or write
    // removes the partial target before the source is closed.
    NewFile copy(target);
    std::array<char, 65536> buffer{};
    for (;;) {
      const ssize_t count = read(in, buffer.data(), buffer.size());
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) throw EQorFileError("Unable to read \"" + source + "\". " + std::strerror(errno));
      if (count == 0) break;
      copy.Write(buffer.data(), static_cast<size_t>(count));
    }
    copy.Complete();
  } catch (...) {
    close(in);
    throw;
  }
  close(in);
}
