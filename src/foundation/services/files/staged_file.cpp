/*
 * Writes files under staging names and moves them to their targets by rename. The work has two
 * steps: completing puts content and mode on the disk, where most failures show up, and publishing
 * only renames. TStagedFile does this for one file through its own stream; TStagedFileSet hands
 * out names for callers to write and close themselves before committing; TStagedFileGroup keeps
 * one set per folder and completes all sets before it publishes the first.
 */
#include "foundation/services/files/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "ground/values/qor_strings_message.h"

namespace {

// The mask can only be read by setting it, so it is put back at once; it belongs to the whole
// process. A mask of 022 gives 0666 & ~022 = 0644.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return static_cast<mode_t>(0666) & ~mask;
}

std::string FolderOf(const std::string& fileName) {
  return ExtractFilePath(fileName).empty() ? std::string("./") : ExtractFilePath(fileName);
}

[[noreturn]] void RaiseWriteError(const std::string& target, int error) {
  throw EQorFileError(FormatStringMessage("Unable to write to %1: %2", {target, std::strerror(error)}));
}

// Writes the file to the disk and gives it Mode; errno set when that fails.
bool SyncWithMode(const std::string& fileName, mode_t mode) {
  // Reading access is enough here: fchmod depends on owning the file, and fsync flushes what was
  // written through other descriptors.
  const int fd = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = fchmod(fd, mode) == 0 && fsync(fd) == 0;
  // close may change errno, so the failure is saved across it for the caller's message.
  const int failure = errno;
  close(fd);
  errno = failure;
  return done;
}

// The mode a file written in the place of Target gets: the target's own.
mode_t TargetMode(const std::string& target) {
  struct stat info {};
  // 07777 keeps the set-id and sticky bits along with the permissions and drops the file type. A
  // target that does not exist yet gets the mode of a new file.
  return stat(target.c_str(), &info) == 0 ? (info.st_mode & 07777) : NewFileMode();
}

}  // namespace

TStagedFile::TStagedFile(std::string targetName, bool keepExisting) : target_(std::move(targetName)) {
  staging_ = std::make_unique<TStagingFolder>(FolderOf(target_), target_);
  temporary_ = staging_->File(ExtractFileName(target_));
  if (keepExisting && std::filesystem::exists(target_)) {
    std::error_code error;
    std::filesystem::copy_file(target_, temporary_, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      Discard();
      throw EQorFileError(FormatStringMessage("Unable to write to %1: %2", {target_, error.message()}));
    }
  }
  // Append mode creates the file when there is no copy and otherwise keeps the copied content,
  // with writes going to its end.
  stream_.open(temporary_, std::ios::binary | std::ios::out | std::ios::app);
  if (!stream_) Fail(errno);
}

TStagedFile::~TStagedFile() {
  Discard();
}

// The error number arrives by value, so the closing and removing in Discard cannot change what is
// reported.
void TStagedFile::Fail(int error) {
  Discard();
  RaiseWriteError(target_, error);
}

void TStagedFile::CheckWritten() {
  // Unlike Fail this leaves the staged file in place, so the caller may still discard it. EIO
  // stands in when errno holds nothing.
  if (!stream_) RaiseWriteError(target_, errno ? errno : EIO);
}

void TStagedFile::Complete() {
  // Nothing is left to do after a discard, a publish or an earlier Complete, which is why Publish
  // can call this again without harm.
  if (!Pending() || completed_) return;
  // Cleared so that an old error is not reported for a stream failure that sets no errno; that one
  // becomes EIO below.
  errno = 0;
  stream_.flush();
  const bool written = static_cast<bool>(stream_);
  stream_.close();
  if (!written || !stream_) Fail(errno ? errno : EIO);
  // The mode is set before the rename, so the target appears with its final permissions. A
  // negative mode_ means that SetMode was not called; a mode of 0 is a real choice.
  if (!SyncWithMode(temporary_, mode_ >= 0 ? static_cast<mode_t>(mode_) : TargetMode(target_))) Fail(errno);
  completed_ = true;
}

void TStagedFile::Publish() {
  if (!Pending()) return;
  Complete();
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
  // An empty name makes Pending false, so further Complete or Publish calls do nothing.
  temporary_.clear();
  staging_.reset();
}

void TStagedFile::Commit() {
  Complete();
  Publish();
}

void TStagedFile::Discard() {
  // The stream is closed before the staging folder that holds its file is let go.
  if (stream_.is_open()) stream_.close();
  temporary_.clear();
  completed_ = false;
  staging_.reset();
}

// staging_ is built from the finished folder_, so folder_ must stay declared before it. "out"
// becomes "out/", and an empty name "./".
TStagedFileSet::TStagedFileSet(std::string folder)
    : folder_(folder.empty() ? std::string("./") : folder.back() == '/' ? folder : folder + "/"), staging_(folder_) {}

std::string TStagedFileSet::Stage(const std::string& name) {
  const std::string file = staging_.File(name);
  // Only the user can open the file while it is staged; CompleteAll gives it the final mode.
  // Staging a name again empties its file.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) RaiseWriteError(folder_ + name, errno);
  close(fd);
  // A repeated name keeps its first place in the order and is renamed only once.
  if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
  return file;
}

void TStagedFileSet::CommitAll() {
  CompleteAll();
  PublishAll();
}

void TStagedFileSet::CompleteAll() {
  for (const std::string& name : names_) {
    // A folder in a file's place would refuse its rename after others went.
    std::error_code error;
    if (std::filesystem::is_directory(folder_ + name, error)) RaiseWriteError(folder_ + name, EISDIR);
    if (!SyncWithMode(staging_.File(name), TargetMode(folder_ + name))) RaiseWriteError(folder_ + name, errno);
  }
}

void TStagedFileSet::PublishAll() {
  while (!names_.empty()) {
    const std::string target = folder_ + names_.front();
    if (std::rename(staging_.File(names_.front()).c_str(), target.c_str()) != 0) RaiseWriteError(target, errno);
    // A name is dropped only after its rename, so after a failure names_ still holds the failed
    // file and those behind it.
    names_.erase(names_.begin());
  }
}

TStagedFileGroup::TStagedFileGroup() = default;
TStagedFileGroup::~TStagedFileGroup() = default;

std::string TStagedFileGroup::Stage(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = ExtractFileName(path);
  const auto known = std::find(folders_.begin(), folders_.end(), folder);
  // sets_ and folders_ run in parallel: the position of a folder is the position of its set.
  // Folders are compared as text, so "a/" and "./a/" get separate sets.
  if (known != folders_.end()) return sets_[static_cast<size_t>(known - folders_.begin())]->Stage(name);
  auto set = std::make_unique<TStagedFileSet>(folder);
  const std::string staged = set->Stage(name);
  // Recorded only after staging succeeded, so a failed first file leaves no empty set behind.
  sets_.push_back(std::move(set));
  folders_.push_back(folder);
  return staged;
}

void TStagedFileGroup::CommitAll() {
  // Two separate loops are needed: with one, a file failing in the second folder would come after
  // the first folder's files were already replaced.
  for (const auto& set : sets_) set->CompleteAll();
  for (const auto& set : sets_) set->PublishAll();
}
