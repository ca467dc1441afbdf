/*
 * Keeps an edit's placed and moved files until it ends; either ending empties both lists, so the
 * destructor's Cancel after an Apply deletes nothing.
 */
#include "platform/images/image_file_changes.h"

#include <filesystem>

namespace {

void RemoveAll(std::vector<std::string>& files) {
  // One file that cannot be removed does not stop the rest.
  std::error_code error;
  for (const std::string& file : files) std::filesystem::remove(file, error);
  files.clear();
}

}  // namespace

TImageFileChanges::~TImageFileChanges() { Cancel(); }

void TImageFileChanges::FilePlaced(const std::string& fullName) { placed_.push_back(fullName); }

void TImageFileChanges::SourceMoved(const std::string& fullName) { moved_.push_back(fullName); }

void TImageFileChanges::Apply() {
  placed_.clear();
  RemoveAll(moved_);
}

void TImageFileChanges::Cancel() {
  moved_.clear();
  RemoveAll(placed_);
}
