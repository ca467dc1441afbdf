#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/services/files/staging_folder.h"

// A file written in a private staging folder beside its target (on the same
// file system) and put in the target's place only by Commit(), so that a
// reader never sees half a file and a failed, cancelled or killed write
// leaves the earlier file as it was. Without Commit() the staged file is
// removed when the object goes; a killed run's is removed by the next run
// that writes into that folder.
class TStagedFile {
 public:
  // With keepExisting the staged file starts as a copy of the target (an
  // append); otherwise it starts empty. Raises EQorFileError when it cannot
  // be made (the target's folder missing or refusing writing).
  explicit TStagedFile(std::string targetName, bool keepExisting = false);
  ~TStagedFile();
  TStagedFile(const TStagedFile&) = delete;
  TStagedFile& operator=(const TStagedFile&) = delete;

  const std::string& TargetName() const { return target_; }
  const std::string& TemporaryName() const { return temporary_; }
  // Open for writing, in binary, positioned at the end.
  std::ofstream& Stream() { return stream_; }
  // Raises EQorFileError when the writes so far did not all succeed.
  void CheckWritten();
  // The permission bits the file gets in place of the target's own.
  void SetMode(unsigned mode) { mode_ = static_cast<int>(mode & 07777); }

  // Complete(), then Publish().
  void Commit();
  // Closes the staged file, checks that all was written and puts it on the
  // disk with the target's mode. Raises EQorFileError (the staged file
  // removed) when that fails.
  void Complete();
  // Renames the completed file to the target, replacing it. Raises
  // EQorFileError (the staged file removed) when that fails.
  void Publish();
  // Removes the staged file; the target stays as it was.
  void Discard();
  bool Pending() const { return !temporary_.empty(); }

 private:
  [[noreturn]] void Fail(int error);

  std::string target_;
  std::unique_ptr<TStagingFolder> staging_;
  std::string temporary_;
  std::ofstream stream_;
  bool completed_ = false;
  int mode_ = -1;
};

// Files that go out together, staged in one private folder beside them and
// put in place only once every one of them is complete: a run that fails
// or is killed part way leaves the earlier set as it was.
class TStagedFileSet {
 public:
  // Folder: where the files go (it must exist).
  explicit TStagedFileSet(std::string folder);
  TStagedFileSet(const TStagedFileSet&) = delete;
  TStagedFileSet& operator=(const TStagedFileSet&) = delete;

  // The name under which to write the file Name of the folder (a new, empty
  // file in the staging folder). Raises EQorFileError when none can be made.
  std::string Stage(const std::string& name);
  // Checks every staged file is on the disk whole, then renames them to
  // their names in the order staged. Raises EQorFileError naming the file
  // that failed; before the first rename nothing in the folder has changed.
  void CommitAll();
  // CommitAll's two steps, for sets that go out with others: the check, then
  // the renames.
  void CompleteAll();
  void PublishAll();
  // The files staged and not yet committed, by name.
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::string folder_;
  TStagingFolder staging_;
  std::vector<std::string> names_;
};

// Files of several folders that go out together: each is staged beside its
// target, and none is put in place before every one of them is complete.
class TStagedFileGroup {
 public:
  TStagedFileGroup();
  ~TStagedFileGroup();
  TStagedFileGroup(const TStagedFileGroup&) = delete;
  TStagedFileGroup& operator=(const TStagedFileGroup&) = delete;

  // The name under which to write the file Path (its folder must exist).
  // Raises EQorFileError when none can be made.
  std::string Stage(const std::string& path);
  // Checks every staged file is on the disk whole, then renames them all.
  // Raises EQorFileError naming the file that failed; before the first
  // rename no target has changed.
  void CommitAll();

 private:
  std::vector<std::unique_ptr<TStagedFileSet>> sets_;
  std::vector<std::string> folders_;
};
