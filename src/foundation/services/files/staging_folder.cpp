#include "foundation/services/files/staging_folder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "foundation/services/files/file_errors.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* StagingPrefix = ".qv-staging-";
constexpr size_t StagingRandomLength = 6;

std::string WithSlash(std::string folder) {
  if (folder.empty()) return "./";
  if (folder.back() != '/') folder += '/';
  return folder;
}

int OpenFolder(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Whether Path still names the folder open as Fd (not removed meanwhile).
bool SameFolder(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

mode_t NewFolderMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0777) & ~mask;
}

}  // namespace

TStagingFolder::TStagingFolder(const std::string& place, const std::string& shown) {
  const std::string folder = WithSlash(place);
  RemoveLeftovers(folder);
  // Until it is locked, a new folder looks like a leftover to a run removing
  // leftovers in the same place (another thread or program): one removed
  // before its lock was taken is made again.
  int error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // mkdtemp makes the folder with mode 0700.
    std::string pattern = folder + StagingPrefix + std::string(StagingRandomLength, 'X');
    if (!mkdtemp(pattern.data())) {
      error = errno;
      break;
    }
    const int fd = OpenFolder(pattern);
    if (fd < 0) {
      error = errno;
      if (error == ENOENT) continue;
      // Unlocked, it stays as long as no other run stages here.
      path_ = pattern + "/";
      return;
    }
    // A remover holds the lock only while it removes. A file system without
    // locks keeps the folder from being taken for a leftover:
    // RemoveLeftovers removes only what it could lock.
    int locked;
    do {
      locked = flock(fd, LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0 && !SameFolder(fd, pattern)) {
      close(fd);
      error = ENOENT;
      continue;
    }
    lock_ = fd;
    path_ = pattern + "/";
    return;
  }
  throw EQorFileError("Unable to write to " + (shown.empty() ? folder : shown) + ": " + std::strerror(error));
}

TStagingFolder::~TStagingFolder() {
  Remove();
}

void TStagingFolder::Remove() {
  if (!path_.empty()) {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    path_.clear();
  }
  if (lock_ >= 0) close(lock_);
  lock_ = -1;
}

void TStagingFolder::ShareLike(const std::string& file) {
  struct stat info {};
  if (path_.empty() || stat(file.c_str(), &info) != 0) return;
  const std::string folder = path_.substr(0, path_.size() - 1);
  mode_t mode = S_IRWXU;
  if (info.st_mode & S_IRGRP) mode |= S_IRGRP | S_IXGRP;
  if ((info.st_mode & S_IRGRP) && (info.st_mode & S_IWGRP)) mode |= S_IWGRP;
  if (mode == S_IRWXU) return;
  // Only a group this user belongs to; otherwise the folder stays private.
  if (chown(folder.c_str(), static_cast<uid_t>(-1), info.st_gid) == 0) chmod(folder.c_str(), mode);
}

void TStagingFolder::MoveTo(const std::string& target) {
  std::string from = path_;
  from.pop_back();
  if (std::rename(from.c_str(), target.c_str()) != 0)
    throw EQorFileError("Unable to write to " + target + ": " + std::strerror(errno));
  chmod(target.c_str(), NewFolderMode());
  path_.clear();
  Remove();
}

bool TStagingFolder::IsStagingName(const std::string& name) {
  const std::string prefix = StagingPrefix;
  return name.size() == prefix.size() + StagingRandomLength && name.compare(0, prefix.size(), prefix) == 0;
}

int TStagingFolder::RemoveLeftovers(const std::string& place) {
  int removed = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(WithSlash(place), error)) {
    if (!IsStagingName(entry.path().filename().string())) continue;
    std::error_code statusError;
    if (!fs::is_directory(entry.symlink_status(statusError))) continue;
    const int fd = OpenFolder(entry.path().string());
    if (fd < 0) continue;
    // Only when no running run holds it.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code removeError;
      fs::remove_all(entry.path(), removeError);
      if (!removeError) ++removed;
    }
    close(fd);
  }
  return removed;
}
