#pragma once

#include <string>
#include <vector>

// The files one edit placed into the image folders and the sources it moved
// there, kept until the edit's rows are stored: once they are, Apply deletes
// the moved sources; when they are not, Cancel deletes the placed files, so
// that a cancelled or failed save neither loses the clerk's file nor leaves
// files that no row names.
class TImageFileChanges {
 public:
  TImageFileChanges() = default;
  TImageFileChanges(const TImageFileChanges&) = delete;
  TImageFileChanges& operator=(const TImageFileChanges&) = delete;
  // An edit's files are not kept beyond it: an edit neither applied nor
  // cancelled is cancelled.
  ~TImageFileChanges();

  void FilePlaced(const std::string& fullName);
  void SourceMoved(const std::string& fullName);
  const std::vector<std::string>& PlacedFiles() const { return placed_; }
  const std::vector<std::string>& MovedSources() const { return moved_; }

  void Apply();
  void Cancel();

 private:
  std::vector<std::string> placed_;
  std::vector<std::string> moved_;
};
