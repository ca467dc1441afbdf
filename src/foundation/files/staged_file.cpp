/*
 * Writes a file through a hidden temporary neighbour that takes the target's name on commit. An
 * empty temporary_ means nothing is pending, so after Commit() or Discard() the destructor has
 * nothing left to remove.
 */
#include "foundation/files/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_names.h"
#include "foundation/values/qor_strings_message.h"

namespace {

mode_t NewFileMode() {
  // umask can only be read by setting it, so the old mask is put back at once. A mask of 022 gives
  // mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666) & ~mask;
}

[[noreturn]] void RaiseWriteError(const std::string& target) {
  throw EQorFileError(FormatStringMessage("Unable to write to %1: %2", {target, std::strerror(errno)}));
}

}  // namespace

TStagedFile::TStagedFile(std::string targetName, bool keepExisting) : target_(std::move(targetName)) {
  // The temporary file shares the target's folder because rename cannot move a file across file
  // systems.
  const std::string folder = ExtractFilePath(target_).empty() ? std::string("./") : ExtractFilePath(target_);
  std::string temporary = folder + "." + ExtractFileName(target_) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) RaiseWriteError(target_);
  struct stat info {};
  const bool targetExists = stat(target_.c_str(), &info) == 0;
  // mkstemp creates the file with mode 0600; without this the target would end up with that mode
  // after the rename.
  fchmod(fd, targetExists ? (info.st_mode & 07777) : NewFileMode());
  close(fd);
  temporary_ = temporary;
  if (keepExisting && targetExists) {
    std::error_code error;
    std::filesystem::copy_file(target_, temporary_, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      Discard();
      throw EQorFileError(FormatStringMessage("Unable to write to %1: %2", {target_, error.message()}));
    }
  }
  stream_.open(temporary_, std::ios::binary | std::ios::out | std::ios::app);
  if (!stream_) {
    Discard();
    RaiseWriteError(target_);
  }
}

TStagedFile::~TStagedFile() {
  Discard();
}

void TStagedFile::CheckWritten() {
  if (!stream_) RaiseWriteError(target_);
}

void TStagedFile::Commit() {
  if (!Pending()) return;
  stream_.flush();
  const bool written = static_cast<bool>(stream_);
  stream_.close();
  bool synced = false;
  if (written) {
    // The stream does not give out its descriptor, so the file is opened again for fsync, which
    // must succeed before the rename.
    const int fd = open(temporary_.c_str(), O_RDONLY);
    synced = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
  }
  if (!synced || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    // Discard() may change errno, which RaiseWriteError() reads.
    const int failure = errno;
    Discard();
    errno = failure;
    RaiseWriteError(target_);
  }
  temporary_.clear();
}

void TStagedFile::Discard() {
  if (stream_.is_open()) stream_.close();
  if (Pending()) std::remove(temporary_.c_str());
  temporary_.clear();
}
