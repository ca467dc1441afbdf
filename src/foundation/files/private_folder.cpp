/*
 * Creates a uniquely named temporary folder and deletes it with its contents when the object goes,
 * unless keep_ is set.
 */
#include "foundation/files/private_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_system.h"

TPrivateTemporaryFolder::TPrivateTemporaryFolder(const std::string& prefix) {
  // mkdtemp makes the folder with mode 0700.
  std::string pattern = WindowsTempDirectory() + prefix + "-XXXXXX";
  // mkdtemp replaces the X's inside pattern itself, so afterwards pattern holds the real name.
  if (!mkdtemp(pattern.data()))
    throw EQorFileError("Unable to create a temporary folder in " + WindowsTempDirectory() + ": " +
                        std::strerror(errno));
  path_ = pattern;
}

TPrivateTemporaryFolder::~TPrivateTemporaryFolder() {
  if (keep_) return;
  // With an error code remove_all reports a failure here instead of throwing from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}
