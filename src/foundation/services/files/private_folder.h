#pragma once

#include <cstdint>
#include <string>

// A new folder of the user's alone (mode 0700) in the temporary folder,
// removed with everything in it when the object goes, unless kept.
class TPrivateTemporaryFolder {
 public:
  // The folder's name starts with prefix. Raises EQorFileError when it
  // cannot be made.
  explicit TPrivateTemporaryFolder(const std::string& prefix);
  ~TPrivateTemporaryFolder();
  TPrivateTemporaryFolder(const TPrivateTemporaryFolder&) = delete;
  TPrivateTemporaryFolder& operator=(const TPrivateTemporaryFolder&) = delete;

  // The folder's full name, without a trailing "/".
  const std::string& Path() const { return path_; }
  // The full name of a file in the folder.
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // Leaves the folder and its files in place when the object goes, for a
  // program that reads them later.
  void Keep() { keep_ = true; }

  // Removes the user's kept folders of Prefix in the temporary folder that
  // are older than MaxAgeSeconds; answers how many.
  static int RemoveKept(const std::string& prefix, int64_t maxAgeSeconds);

 private:
  std::string path_;
  bool keep_ = false;
};
