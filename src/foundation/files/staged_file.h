#pragma once

#include <fstream>
#include <string>

// A file written under a temporary name beside its target and put in the
// target's place only by Commit(), so that a reader never sees half a file
// and a failed or cancelled write leaves the earlier file as it was. Without
// Commit() the temporary file is removed when the object goes.
class TStagedFile {
 public:
  // With keepExisting the temporary file starts as a copy of the target (an
  // append); otherwise it starts empty. Raises EQorFileError when the
  // temporary file cannot be made.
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

  // Writes everything to the disk and renames the temporary file to the
  // target, replacing it. Raises EQorFileError (the temporary file removed)
  // when that fails.
  void Commit();
  // Removes the temporary file; the target stays as it was.
  void Discard();
  bool Pending() const { return !temporary_.empty(); }

 private:
  std::string target_;
  std::string temporary_;
  std::ofstream stream_;
};
