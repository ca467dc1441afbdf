/*
 * Keeps pairs of final and temporary names: Stage adds one, CommitAll renames from the front of
 * the list, and the destructor deletes the temporary files of the pairs still listed.
 */
#include "webexport/web_export_file_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/files/file_errors.h"

TWebExportFileSet::TWebExportFileSet(std::string folder) : folder_(std::move(folder)) {}

TWebExportFileSet::~TWebExportFileSet() {
  RemoveStaged();
}

std::string TWebExportFileSet::Stage(const std::string& name) {
  // The parts are joined without a separator, so folder_ must end in a slash.
  std::string pattern = folder_ + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  if (fd < 0) throw EQorFileError("Unable to create a file in \"" + folder_ + "\": " + std::strerror(errno));
  ::fchmod(fd, 0644);
  ::close(fd);
  staged_.emplace_back(folder_ + name, buffer.data());
  return staged_.back().second;
}

void TWebExportFileSet::CommitAll() {
  while (!staged_.empty()) {
    const auto& [target, temporary] = staged_.front();
    if (std::rename(temporary.c_str(), target.c_str()) != 0)
      throw EQorFileError("Unable to replace \"" + target + "\": " + std::strerror(errno));
    // A pair leaves the list only after its rename, so after a failure the destructor removes just
    // the files still waiting.
    staged_.erase(staged_.begin());
  }
}

void TWebExportFileSet::RemoveStaged() {
  for (const auto& staged : staged_) std::remove(staged.second.c_str());
  staged_.clear();
}
