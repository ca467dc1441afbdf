/*
 * Makes private folders in the temporary folder and sweeps up old ones. The constructor names a
 * folder prefix, dash and six characters, and RemoveKept recognises that same shape, so the two
 * must change together. A kept folder outlives its object and waits for a RemoveKept call with its
 * prefix.
 */
#include "foundation/services/files/private_folder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_system.h"

TPrivateTemporaryFolder::TPrivateTemporaryFolder(const std::string& prefix) {
  // mkdtemp makes the folder with mode 0700.
  std::string pattern = WindowsTempDirectory() + prefix + "-XXXXXX";
  // mkdtemp replaces the X's inside pattern itself, so pattern then holds the real name.
  if (!mkdtemp(pattern.data()))
    throw EQorFileError("Unable to create a temporary folder in " + WindowsTempDirectory() + ": " +
                        std::strerror(errno));
  path_ = pattern;
}

TPrivateTemporaryFolder::~TPrivateTemporaryFolder() {
  if (keep_) return;
  // With an error code a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

int TPrivateTemporaryFolder::RemoveKept(const std::string& prefix, int64_t maxAgeSeconds) {
  namespace fs = std::filesystem;
  const std::string start = prefix + "-";
  const time_t now = time(nullptr);
  int removed = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(WindowsTempDirectory(), error)) {
    const std::string name = entry.path().filename().string();
    // The exact length keeps longer prefixes apart: for "qor", "qor-AbCdEf" passes but
    // "qor-x-AbCdEf" does not.
    if (name.size() != start.size() + 6 || name.compare(0, start.size(), start) != 0) continue;
    struct stat info {};
    // Never through a link, and only the user's own.
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
    if (now - info.st_mtime <= maxAgeSeconds) continue;
    std::error_code removeError;
    fs::remove_all(entry.path(), removeError);
    if (!removeError) ++removed;
  }
  return removed;
}
